// flipq: face flows reversed in place.
#include "partrack/tracking/flipq.h"

#include <algorithm>

namespace partrack {

namespace {
// Flips the sign of face flows in place, so a second call on the same arrays brings the first
// directions back.
void negate(std::span<float> q, size_t n) {
  n = std::min(n, q.size());
  for (size_t k = 0; k < n; ++k) q[k] = -q[k];
}
size_t extent(int32_t a, int32_t b, int32_t c) {
  // Checked before the casts, which would turn a negative dimension into a huge count; 0 leaves
  // the array untouched.
  if (a <= 0 || b <= 0 || c <= 0) return 0;
  return static_cast<size_t>(a) * static_cast<size_t>(b) * static_cast<size_t>(c);
}
}  // namespace

void flipq(std::span<float> QX, std::span<float> QY, std::span<float> QZ, int32_t NCOL, int32_t NROW, int32_t NLAY,
           int32_t NCP1, int32_t NRP1, int32_t NLP1) {
  negate(QX, extent(NCP1, NROW, NLAY));
  negate(QY, extent(NCOL, NRP1, NLAY));
  negate(QZ, extent(NCOL, NROW, NLP1));
}

void flipq(CellFlowSet& f) {
  flipq(f.QX, f.QY, f.QZ, f.NCOL, f.NROW, f.NLAY, f.NCOL + 1, f.NROW + 1, f.NLAY + 1);
}

}  // namespace partrack
