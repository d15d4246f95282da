// zero: clears a three-dimensional real array.
#include "partrack/flowdata/zero.h"

#include <algorithm>
#include <cstddef>

namespace partrack {

void zero(float* a, int32_t ncol, int32_t nrow, int32_t nlay) {
  if (ncol <= 0 || nrow <= 0 || nlay <= 0) return;
  std::fill_n(a, static_cast<size_t>(ncol) * static_cast<size_t>(nrow) * static_cast<size_t>(nlay), 0.0f);
}

}  // namespace partrack
