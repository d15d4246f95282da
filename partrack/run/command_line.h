// The command line and the search-path file: the two things partrack reads before anything else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/io.h"

namespace partrack {

// The options of the command line, taken out of the command tail wherever they stand (before or
// after the response-file name): "--threads N", "--threads=N" or "-t N", the number of threads
// that track the particles, a whole number from 1 to kMaxThreads.
inline constexpr int32_t kMaxThreads = 1024;
struct CommandOptions {
  int32_t threads = 0;  // 0: not given
  std::string tail;     // the command tail without the options (unchanged when it has none)
  std::string error;    // the message for a bad option; empty when the options are good
};
CommandOptions command_options(std::string_view tail);

// The number of processors this process may run on (its CPU affinity), at least 1: the number of
// tracking threads when the command line does not give it.
int32_t usable_processors();

// The part of the command tail before its first blank, the tail taken as an 80-character text;
// blank (empty) when the tail begins with a blank or has no blank in those 80 characters.
std::string first_command_argument(std::string_view tail);

// The first line of the file "vtsearch" in the working directory, opened on `unit`; blank (empty)
// when the file cannot be opened or is empty. The text is the folder prefix of the help files.
void read_search_path(common::Io& io, int32_t unit, std::string& path);

}  // namespace partrack
