// What every prompt routine works on: the console and unit table, the prompt switches, the
// response file and the command tail of the run. The run's Session extends it with the unit
// registry, so that the prompt routines need nothing from the floors above them.
#pragma once

#include <string>

#include "common/io.h"
#include "partrack/prompt/prompt_switches.h"
#include "partrack/prompt/response_file.h"

namespace partrack {

struct Dialogue {
  common::Io io;
  PromptSwitches prompt;
  ResponseFile response;
  std::string command_tail;  // the command line after the program name
};

}  // namespace partrack
