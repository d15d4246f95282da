// zero: clears a three-dimensional real array.
#pragma once

#include <cstdint>

namespace partrack {

// Sets the ncol x nrow x nlay elements of `a` to 0 (nothing for a non-positive dimension).
void zero(float* a, int32_t ncol, int32_t nrow, int32_t nlay);

}  // namespace partrack
