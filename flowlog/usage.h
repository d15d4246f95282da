// What `flowlog --help` and `flowlog --version` print: how the program is run, the files it asks
// for with their default names, and its exit status; the toolkit's version and commit.
#pragma once

#include "common/console.h"

namespace flowlog {

void write_usage(common::Console& con);
void write_version(common::Console& con);

}  // namespace flowlog
