// Stehfest inversion weights, computed as in Stehfest's published algorithm: a factorial table
// G, the partial products H(j), then V(k) as an alternating signed sum. For n = 8 and 12 every
// weight is within 4e-16 (relative) of the exact rational (tests/wellsol/test_stehfest.cpp).
#include "wellsol/stehfest.h"

namespace wellsol {

bool stehfest_coefficients(int n, double v[]) {
  if (n < 2 || n > kStehfestMaxTerms || n % 2 != 0) return false;
  double g[kStehfestMaxTerms + 1];  // g[i] = i!
  g[0] = 1.0;
  for (int i = 1; i <= n; ++i) g[i] = g[i - 1] * i;

  const int m = n / 2;
  double h[kStehfestMaxTerms / 2 + 1];
  h[1] = 2.0 / g[m - 1];
  for (int j = 2; j <= m; ++j) {
    double jm = 1.0;  // j^m, exact
    for (int i = 0; i < m; ++i) jm *= j;
    h[j] = jm * g[2 * j] / (g[m - j] * g[j] * g[j - 1]);
  }

  double sign = 2 * (m - 2 * (m / 2)) - 1;
  for (int k = 1; k <= n; ++k) {
    double s = 0.0;
    const int last = k < m ? k : m;
    for (int j = (k + 1) / 2; j <= last; ++j) s += h[j] / (g[k - j] * g[2 * j - k]);
    v[k - 1] = sign * s;
    sign = -sign;
  }
  return true;
}

}  // namespace wellsol
