// getijk: a starting location checked and converted.
#include "partrack/tracking/getijk.h"

#include <stdexcept>

namespace partrack {

bool getijk(Location&, const GridModel&, const std::vector<float>&, float) {
  throw std::logic_error("getijk: not built yet");
}

}  // namespace partrack
