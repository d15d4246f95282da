// ReleaseStep: the step of a release time, loaded when it changes.
#include "partrack/tracking/release_step.h"

#include <stdexcept>

namespace partrack {

bool ReleaseStep::prepare(float) {
  throw std::logic_error("ReleaseStep::prepare: not built yet");
}

}  // namespace partrack
