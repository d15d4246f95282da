// What `partrack --help` and `partrack --version` print: how to start the program, the files it
// looks for in the working folder, where its help texts are found and its exit status; the banner
// with the toolkit's version and commit.
#pragma once

#include "common/console.h"

namespace partrack {

void write_usage(common::Console& con);
void write_version(common::Console& con);

}  // namespace partrack
