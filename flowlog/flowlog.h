// flowlog's program entry: runs the whole dialogue on the given console; returns the exit status.
#pragma once

#include "common/console.h"

namespace flowlog {

int flowlog_main(common::Console& con);

}  // namespace flowlog
