// partrack's program entry.
#include "partrack/run/entry.h"

#include "common/stop.h"

namespace partrack {

int partrack_main(common::Console& con, std::string_view /*command_tail*/) {
  con.line(" VELTRAK Version 4.00 (V4, Release 3, 7-2003)");
  return common::kExitNormal;
}

}  // namespace partrack
