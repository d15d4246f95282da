// Whether a cell belongs to the stop zone. The zone of a cell is its IBOUND code's magnitude
// without the discharge mark; zone 1 is never a stop zone.
#pragma once

#include <cstdint>

#include "partrack/model/discharge_mark.h"

namespace partrack {

inline int32_t isizs(int32_t ibound, int32_t stop_zone) {
  if (stop_zone <= 1) return 0;
  return zone_of(ibound) == stop_zone ? 1 : 0;
}

}  // namespace partrack
