// The state of one partrack run that nearly every routine needs: the dialogue of the prompt
// routines (console and unit table, prompt switches, response file, command tail) and the unit
// registry filled from the name file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "common/io.h"
#include "partrack/prompt/dialogue.h"
#include "partrack/rundef/unit_registry.h"

namespace partrack {

struct Session : Dialogue {
  UnitRegistry registry;
  int32_t threads = 1;  // threads that track the particles (partrack --threads); 1: the calling thread alone

  // The parts in the order the run has always given them: console and units, switches,
  // registry, response file, command tail.
  explicit Session(common::Io io, PromptSwitches switches = {}, UnitRegistry reg = {}, ResponseFile rsp = {},
                   std::string tail = {})
      : Dialogue{io, switches, std::move(rsp), std::move(tail)}, registry(std::move(reg)) {}

  int32_t listing_unit() const { return registry.listing_unit; }
  bool batch() const { return registry.batch != 0; }
};

}  // namespace partrack
