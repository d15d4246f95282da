// What `partrack --help` and `partrack --version` print: how to start the program, the files it
// looks for in the working folder, where its help texts are found and its exit status; the banner
// with the toolkit's version and commit.
#pragma once

#include <string_view>

#include "common/console.h"

namespace partrack {

// Whether the first command-line word asks for the usage text ("--help", "-h") or the version
// ("--version"); these are never taken as the name of a response file.
bool asks_for_usage(std::string_view word);
bool asks_for_version(std::string_view word);

void write_usage(common::Console& con);
void write_version(common::Console& con);

}  // namespace partrack
