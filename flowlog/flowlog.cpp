// flowlog's program entry.
#include "flowlog/flowlog.h"

#include "common/stop.h"

namespace flowlog {

int flowlog_main(common::Console& /*con*/) { return common::kExitNormal; }

}  // namespace flowlog
