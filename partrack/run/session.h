// The state of one partrack run that nearly every routine needs: the console and unit table,
// the prompt switches, and the unit registry filled from the name file.
#pragma once

#include "common/io.h"
#include "partrack/prompt/prompt_switches.h"
#include "partrack/run/unit_registry.h"

namespace partrack {

struct Session {
  common::Io io;
  PromptSwitches prompt;
  UnitRegistry registry;

  int32_t listing_unit() const { return registry.listing_unit; }
  bool batch() const { return registry.batch != 0; }
};

}  // namespace partrack
