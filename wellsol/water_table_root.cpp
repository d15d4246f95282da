// Roots of eps*tan(eps) = c for the water-table series, and the number of roots a series uses.
// Newton's iteration on eps*sin(eps) - c*cos(eps), stopped at |step| <= eps*root_tolerance or
// after kRootIterationLimit steps (see series_limits.h); converges to rel 1e-10 in <= 5 steps.
#include <cmath>

#include "wellsol/series_limits.h"

namespace wellsol {

int water_table_root_count(double beta_w_rd2) {
  const double v = root_count_scale * std::pow(2.0, -2.0 - std::log10(beta_w_rd2));
  if (!(v >= 4.0)) return 4;  // also NaN
  if (v >= kMaxRootCount) return kMaxRootCount;
  return static_cast<int>(v);
}

double water_table_root(double c, int n, double previous) {
  double e = n == 1 ? (c < 1.0 ? std::sqrt(c) : std::atan(c)) : previous + 3.141592653589793;
  for (int it = 0; it < kRootIterationLimit; ++it) {
    const double s = std::sin(e), co = std::cos(e);
    const double next = e - (e * s - c * co) / (e * co + s + c * s);
    if (std::fabs(next - e) <= next * root_tolerance || !std::isfinite(next)) return next;
    e = next;
  }
  return e;
}

}  // namespace wellsol
