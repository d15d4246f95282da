// partrack's program entry: runs one whole job on the given console and returns the exit status
// (0 for a normal end, non-zero for every run that stopped on an error).
#pragma once

#include <string_view>

#include "common/console.h"

namespace partrack {

// `command_tail` is the command line after the program name, as one text.
int partrack_main(common::Console& con, std::string_view command_tail);

}  // namespace partrack
