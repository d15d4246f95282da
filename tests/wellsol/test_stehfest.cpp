// Stehfest weights against the exact rationals of the published rule (Python fractions).
#include <cmath>

#include <gtest/gtest.h>

#include "wellsol/stehfest.h"

namespace {

// Checks the Stehfest weights three ways: one by one against exact fractions, through the
// inversion of a transform whose original is known, and by which term counts are accepted or
// refused.
TEST(Stehfest, EightAndTwelveTermWeights) {
  struct Case {
    int n;
    double v[12];
  };
  const Case kCases[] = {
      {8, {-1.0 / 3, 145.0 / 3, -906, 16394.0 / 3, -43130.0 / 3, 18730, -35840.0 / 3, 8960.0 / 3}},
      {12, {-1.0 / 60, 961.0 / 60, -1247, 82663.0 / 3, -1579685.0 / 6, 13241387.0 / 10, -58375583.0 / 15,
            21159859.0 / 3, -16010673.0 / 2, 11105661.0 / 2, -10777536.0 / 5, 1796256.0 / 5}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.n);
    double v[wellsol::kStehfestMaxTerms];
    ASSERT_TRUE(wellsol::stehfest_coefficients(c.n, v));
    double sum = 0, scale = 0;
    for (int k = 0; k < c.n; ++k) {
      // The tolerance is relative because the weights for n = 12 run from 1/60 to about 8 million
      // in size.
      EXPECT_NEAR(v[k], c.v[k], 4e-16 * std::fabs(c.v[k])) << "k = " << k + 1;
      sum += v[k];
      scale += std::fabs(v[k]);
    }
    EXPECT_NEAR(sum, 0.0, 1e-15 * scale);  // the weights of a constant's transform sum to 0
  }
}

TEST(Stehfest, InvertsAKnownTransform) {
  // F(p) = 1/(p + 1) is the transform of exp(-t).
  double v[12];
  ASSERT_TRUE(wellsol::stehfest_coefficients(12, v));
  for (double t : {0.1, 1.0, 3.0}) {
    double f = 0;
    // The sum samples F at p = k ln 2 / t; the weight of term k sits at v[k - 1].
    for (int k = 1; k <= 12; ++k) f += v[k - 1] / (k * std::log(2.0) / t + 1.0);
    EXPECT_NEAR(f * std::log(2.0) / t, std::exp(-t), 1e-4) << t;
  }
}

TEST(Stehfest, RejectsUnsupportedCounts) {
  // The two spare elements leave room for the largest count tried below, should it be accepted and
  // its weights written.
  double v[wellsol::kStehfestMaxTerms + 2] = {};
  for (int n : {-2, 0, 1, 7, wellsol::kStehfestMaxTerms + 1, wellsol::kStehfestMaxTerms + 2}) {
    EXPECT_FALSE(wellsol::stehfest_coefficients(n, v)) << n;
  }
  EXPECT_TRUE(wellsol::stehfest_coefficients(wellsol::kStehfestMaxTerms, v));
  EXPECT_TRUE(wellsol::stehfest_coefficients(2, v));
  EXPECT_DOUBLE_EQ(v[0], 2.0);  // V(1) = 2, V(2) = -2 for n = 2
  EXPECT_DOUBLE_EQ(v[1], -2.0);
}

}  // namespace
