// The command line and the search-path file: the two things partrack reads before anything else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/io.h"

namespace partrack {

// The part of the command tail before its first blank, the tail taken as an 80-character text;
// blank (empty) when the tail begins with a blank or has no blank in those 80 characters.
std::string first_command_argument(std::string_view tail);

// The first line of the file "vtsearch" in the working directory, opened on `unit`; blank (empty)
// when the file cannot be opened or is empty. The text is the folder prefix of the help files.
void read_search_path(common::Io& io, int32_t unit, std::string& path);

}  // namespace partrack
