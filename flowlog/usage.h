// What `flowlog --help` and `flowlog --version` print: how the program is run, the files it asks
// for with their default names, and its exit status; the toolkit's version and commit.
#pragma once

#include <string_view>

#include "common/console.h"

namespace flowlog {

bool asks_for_usage(std::string_view arg);    // "--help" or "-h"
bool asks_for_version(std::string_view arg);  // "--version"

void write_usage(common::Console& con);
void write_version(common::Console& con);

}  // namespace flowlog
