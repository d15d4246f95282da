// The one fatal path: unwind to main with the exit code.
#include "common/stop.h"

namespace common {

void stop(int exit_code) { throw RunStopped{exit_code}; }

}  // namespace common
