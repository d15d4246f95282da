// Whether a cell belongs to the stop zone. The zone of a cell is abs(IBOUND), or abs(IBOUND)
// div 1000 for the cells marked as discharging inside the cell; zone 1 is never a stop zone.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace partrack {

inline int32_t isizs(int32_t ibound, int32_t stop_zone) {
  if (stop_zone <= 1) return 0;
  int64_t z = std::llabs(static_cast<int64_t>(ibound));  // wide, so that any stored code is safe
  if (z >= 1000) z /= 1000;
  return z == stop_zone ? 1 : 0;
}

}  // namespace partrack
