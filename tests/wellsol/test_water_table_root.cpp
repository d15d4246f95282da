// Roots of eps*tan(eps) = c taken in order, against mpmath findroot (30 digits, bracketed in
// ((n-1)pi, (n-1)pi + pi/2)), and the number of roots of the water-table series.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "wellsol/series_limits.h"

namespace {

// Walks the roots in order, each one passed in as the start for the next, then checks that
// non-finite input comes back as NaN and that the number of series terms follows its formula and
// limits.
TEST(WaterTableRoot, SmallAndLargeC) {
  struct Case {
    double c, root1, root2, root50;
  };
  const Case kCases[] = {
      {1e-06, 0.00099999983333336387, 3.1415929718996472, 153.93804003239599},
      {0.5, 0.6532711870944031, 3.2923100212820866, 153.94128800601129},
      {1.0, 0.86033358901937976, 3.4256184594817281, 153.94453578055558},
      {10.0, 1.428870011214077, 4.3058014131192233, 154.00288284301082},
      {1000000.0, 1.5707947560001406, 4.7123842680004219, 155.50868084401517},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.c);
    double eps = 0.0;
    for (int n = 1; n <= 50; ++n) {
      eps = wellsol::water_table_root(c.c, n, eps);
      const double lo = (n - 1) * 3.141592653589793;
      ASSERT_TRUE(eps > lo && eps < lo + 1.5707963267948966) << "n = " << n;
      // Reference values exist for n = 1, 2 and 50; for the other n, want is eps itself, so the
      // bracket above is their check.
      const double want = n == 1 ? c.root1 : n == 2 ? c.root2 : n == 50 ? c.root50 : eps;
      EXPECT_NEAR(eps, want, 2e-10 * want) << "n = " << n;
    }
  }
}

TEST(WaterTableRoot, NonFiniteArgumentsReturn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(wellsol::water_table_root(nan, 1, 0.0)));
  EXPECT_TRUE(std::isnan(wellsol::water_table_root(std::numeric_limits<double>::infinity(), 1, 0.0)));
  EXPECT_TRUE(std::isnan(wellsol::water_table_root(1.0, 2, nan)));
}

TEST(WaterTableRoot, RootCount) {
  struct Case {
    double beta_w_rd2;
    int nnn;
  };
  // The counts follow 30 * 2^(-2 - log10 x), truncated and then held between 4 and kMaxRootCount:
  // x = 1e-3 gives 30 * 2^1 = 60, while x = 1 gives 7.5 and so 7. An argument without a usable
  // logarithm falls back to the minimum.
  const Case kCases[] = {
      {1.0, 7},        // 30 * 2^-2 = 7.5
      {0.1, 15},       // 30 * 2^-1
      {1e-3, 60},      // 30 * 2^1
      {100.0, 4},      // 1.875, raised to the minimum
      {1e-12, 30720},  // 30 * 2^10
      {1e-20, wellsol::kMaxRootCount},
      {0.0, wellsol::kMaxRootCount},
      {-1.0, 4},  // log of a negative number: NaN
      {std::numeric_limits<double>::quiet_NaN(), 4},
  };
  for (const Case& c : kCases) EXPECT_EQ(wellsol::water_table_root_count(c.beta_w_rd2), c.nnn) << c.beta_w_rd2;
}

}  // namespace
