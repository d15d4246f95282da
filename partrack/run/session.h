// The state of one partrack run that nearly every routine needs: the console and unit table,
// the prompt switches and response file, the unit registry filled from the name file, and the
// command tail the program was started with.
#pragma once

#include <string>

#include "common/io.h"
#include "partrack/prompt/prompt_switches.h"
#include "partrack/prompt/response_file.h"
#include "partrack/run/unit_registry.h"

namespace partrack {

struct Session {
  common::Io io;
  PromptSwitches prompt;
  UnitRegistry registry;
  ResponseFile response;
  std::string command_tail;  // the command line after the program name

  int32_t listing_unit() const { return registry.listing_unit; }
  bool batch() const { return registry.batch != 0; }
};

}  // namespace partrack
