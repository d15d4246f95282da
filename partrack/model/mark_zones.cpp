// Zone marking: the step's IBOUND codes multiplied by the zone codes, cell by cell.
#include "partrack/model/mark_zones.h"

#include <algorithm>
#include <limits>

namespace partrack {

void mark_zones(const std::vector<int32_t>& step_ibound, const std::vector<int32_t>& zone,
                std::vector<int32_t>& marked) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const size_t n = std::min(step_ibound.size(), zone.size());
  marked.resize(step_ibound.size());
  for (size_t c = 0; c < n; ++c) {
    const int64_t v = static_cast<int64_t>(step_ibound[c]) * zone[c];
    marked[c] = static_cast<int32_t>(std::clamp(v, -kMax, kMax));
  }
  std::fill(marked.begin() + static_cast<std::ptrdiff_t>(n), marked.end(), 0);
}

}  // namespace partrack
