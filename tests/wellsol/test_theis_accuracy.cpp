// The accuracy table of wellsol.h: WLeakyMoench without leakage and WUnconMoench for a confined,
// fully penetrating well far from the pumped well are the Theis function E1(u); their error is
// measured at 1000 points per decade of u from 1e-6 to 10 and must stay within every bound the
// header states. E1 is evaluated here in long double (series, continued fraction), itself checked
// against 30-digit values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "wellsol/wellsol.h"

namespace {

// E1(u): the power series -gamma - ln u - sum (-u)^k/(k k!) for u <= 1, the continued fraction
// e^-u / (u + 1 - 1/(u + 3 - 4/(u + 5 - ...))) (modified Lentz) above.
long double e1(long double u) {
  if (u <= 1.0L) {
    long double sum = 0.0L, term = 1.0L;
    for (int k = 1; k < 60; ++k) {
      term *= -u / k;
      const long double add = term / k;
      sum += add;
      if (std::fabs(add) < 1e-22L * std::fabs(sum)) break;
    }
    return -0.57721566490153286060651209L - std::log(u) - sum;
  }
  long double b = u + 1.0L, c = 1.0L / 1e-300L, d = 1.0L / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const long double an = -static_cast<long double>(i) * i;
    b += 2.0L;
    d = 1.0L / (an * d + b);
    c = b + an / c;
    const long double del = c * d;
    h *= del;
    if (std::fabs(del - 1.0L) < 1e-21L) break;
  }
  return h * std::exp(-u);
}

double leaky_theis(double u) {  // a3 = 0: no leakage; rD = 0.5: line source
  double a2 = 1.0, a3 = 0.0, a4 = 0.0, a5 = 0.0, a6 = 0.0, rD = 0.5, WD = 0.0, Sk = 0.0;
  return WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
}

double unconfined_theis(double u) {  // confined, fully penetrating wells, Sk = -1, r/rw = 1000
  const double rw = 0.1, Sk = -1.0, r = 100.0, Ss = 1e-5, Sy = 0.0, b = 50.0, Kd = 1.0, d = 0.0, l = 50.0,
               z1 = 50.0, z2 = 0.0, rp = 0.0;
  return WUnconMoench(&u, &rw, &Sk, &r, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp);
}

TEST(TheisAccuracy, ReferenceE1) {
  struct Case {
    double u;
    long double e1;  // mpmath, 30 digits
  };
  const Case kCases[] = {
      {1e-6, 13.2382958930624912888L}, {1e-3, 6.33153936413614931121L},  {0.1, 1.82292395841939061585L},
      {1.0, 0.219383934395520273677L}, {1.5, 0.100019582406632651902L},  {4.0, 3.77935240984890647887e-3L},
      {10.0, 4.1569689296853242774e-6L},
  };
  const long double tolerance = 64 * std::numeric_limits<long double>::epsilon();
  for (const Case& c : kCases) EXPECT_LT(std::fabs(e1(c.u) / c.e1 - 1.0L), tolerance) << c.u;
}

struct Band {
  double lo, hi;      // u range
  double abs, rel;    // stated bounds of |W - E1| and |W/E1 - 1|
  bool zero;          // the function returns 0 there instead
};

void check_bands(double (*W)(double), const Band* bands, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Band& band = bands[i];
    SCOPED_TRACE(testing::Message() << "u " << band.lo << " .. " << band.hi);
    double worst_abs = 0.0, worst_rel = 0.0;
    int points = 0;
    for (int k = 0; k <= 7000; ++k) {
      const double u = std::pow(10.0, -6.0 + k / 1000.0);
      if (u < band.lo * (1 - 1e-12) || u > band.hi * (1 + 1e-12)) continue;
      ++points;
      const double w = W(u);
      if (band.zero) {
        EXPECT_EQ(w, 0.0) << u;
        continue;
      }
      const long double exact = e1(u);
      worst_abs = std::fmax(worst_abs, static_cast<double>(std::fabs(w - exact)));
      worst_rel = std::fmax(worst_rel, static_cast<double>(std::fabs(w / exact - 1.0L)));
    }
    ASSERT_GT(points, 0);
    EXPECT_LE(worst_abs, band.abs);
    EXPECT_LE(worst_rel, band.rel);
    std::printf("u %-6g .. %-6g  max |W-E1| %.4e  max rel %.4e\n", band.lo, band.hi, worst_abs, worst_rel);
  }
}

TEST(TheisAccuracy, LeakyWithoutLeakage) {
  const Band kBands[] = {
      {1e-6, 5e-3, 4.1e-7, 7.8e-8, false}, {5e-3, 0.5, 1.6e-4, 9.9e-5, false}, {0.5, 2, 6.6e-5, 9.8e-4, false},
      {2, 5, 4.8e-5, 2.2e-2, false},       {5, 10, 2.5e-5, 1.94, false},
      {1e-6, 0.55, 1.6e-4, 1e-4, false},  // the relative error within 1e-4
  };
  check_bands(leaky_theis, kBands, std::size(kBands));
  const double at10 = leaky_theis(10.0) / static_cast<double>(e1(10.0L));  // "2.9 times E1 at u = 10"
  EXPECT_GE(at10, 2.9);
  EXPECT_LT(at10, 3.0);
}

TEST(TheisAccuracy, UnconfinedConfinedFullyPenetrating) {
  const Band kBands[] = {
      {1e-6, 0.01, 1.82e-4, 4.5e-5, false}, {0.01, 0.06, 2.2e-4, 9.4e-5, false}, {0.06, 1, 7.4e-4, 3.4e-3, false},
      {1, 3, 8.0e-4, 2.8e-2, false},        {3, 4.8, 5.4e-4, 0.31, false},       {4.81, 10, 0, 0, true},
      {1e-6, 0.066, 7.4e-4, 1e-4, false},  // the relative error within 1e-4
  };
  check_bands(unconfined_theis, kBands, std::size(kBands));
  for (double u : {1e-6, 1e-4, 1e-2}) {  // late times: never closer than 1.8e-4
    EXPECT_GE(std::fabs(unconfined_theis(u) - static_cast<double>(e1(u))), 1.8e-4) << u;
  }

  // SUnconMoench runs the same inversion: with Q = 4 pi T its drawdown is W itself.
  const double Q = 12.566370614359172, rw = 0.1, Sk = -1.0, r = 100.0, T = 1.0, Ss = 1e-5, Sy = 0.0, b = 50.0,
               Kd = 1.0, d = 0.0, l = 50.0, z1 = 50.0, z2 = 0.0, rp = 0.0;
  const int32_t flag = 0;
  for (double t : {1e3, 1e5, 1e7}) {
    const double u = r * r * Ss * b / (4 * T * t);
    EXPECT_NEAR(SUnconMoench(&t, &Q, &rw, &Sk, &r, &T, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp, &flag),
                unconfined_theis(u), 1e-14) << t;
  }
}

}  // namespace
