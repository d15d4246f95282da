// WLeakyMoench: the 12-term inverted leaky solution against the same formulas evaluated with
// 30-digit Bessel functions and exact Stehfest weights (mpmath), its edges, and the Theis limit.
#include <cmath>

#include <gtest/gtest.h>

#include "wellsol/wellsol.h"

namespace {

double leaky(double u, double a2, double a3, double a4, double a5, double rD, double WD, double Sk) {
  const double a6 = 0.0;
  return WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
}

TEST(Leaky, AgreesWithHighPrecisionEvaluation) {
  struct Case {
    double u, a2, a3, a4, a5, rD, WD, Sk, W;
  };
  // Reference: the algorithm with mpmath besselk (mp.dps = 30) and exact rational weights.
  const Case kCases[] = {
      {0.001, 0.0001, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 6.2824597696860752},    // line source
      {0.1, 0.0001, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 1.8225070854094027},
      {0.01, 0.5, 0.2, 0.002, 0.05, 0.5, 0.0, 0.0, 3.1921463270832783},      // two different layers
      {0.001, 0.02, 0.1, 0.0, 0.0, 1.0, 0.0, 0.0, 4.2840244187013588},       // K0(q)/(p q K1(q))
      {0.1, 0.02, 0.1, 0.0, 0.0, 1.0, 0.0, 0.0, 2.1630670033642258},
      {0.0001, 0.02, 0.1, 0.0, 0.0, 1.0, 100.0, 5.0, 13.84627929971053},     // wellbore storage, skin
      {0.01, 0.02, 0.1, 0.01, 0.3, 1.0, 1000.0, -0.5, 0.049152067461570557},
      {0.001, 0.02, 0.1, 0.0, 0.0, 20.0, 100.0, 2.0, 1.2037838787353152},    // observation point
      {10.0, 0.02, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 1.2020706207925661e-5},     // u = 10 is evaluated
      {10.0, 0.02, 0.1, 0.0, 0.0, 1.0, 10.0, 1.0, 0.0049942844618434842},
  };
  double worst = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "u " << c.u << " rD " << c.rD << " WD " << c.WD);
    const double W = leaky(c.u, c.a2, c.a3, c.a4, c.a5, c.rD, c.WD, c.Sk);
    EXPECT_NEAR(W, c.W, 1e-4 * c.W);  // Bessel errors of 1e-9 grow by the weights to 7e-5
    worst = std::fmax(worst, std::fabs(W / c.W - 1));
  }
  std::printf("max rel difference %.2e\n", worst);
}

TEST(Leaky, ZeroAboveTen) {
  EXPECT_EQ(leaky(std::nextafter(10.0, 11.0), 0.02, 0.1, 0, 0, 1, 10, 1), 0.0);
  EXPECT_EQ(leaky(1e6, 0.02, 0.1, 0, 0, 0, 0, 0), 0.0);
  EXPECT_GT(leaky(10.0, 0.02, 0.1, 0, 0, 1, 10, 1), 0.0);
}

TEST(Leaky, SecondLayerDefaultsToFirstAndIsWrittenBack) {
  double u = 0.01, a2 = 0.02, a3 = 0.1, a4 = 0.0, a5 = 7.0, a6 = 123.0, rD = 1.0, WD = 10.0, Sk = 1.0;
  const double W = WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
  EXPECT_EQ(a4, a2);
  EXPECT_EQ(a5, a3);
  EXPECT_EQ(a6, 123.0);
  EXPECT_EQ(u, 0.01);
  EXPECT_EQ(W, leaky(0.01, 0.02, 0.1, 0.02, 0.1, 1.0, 10.0, 1.0));
  EXPECT_EQ(W, WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk));  // repeatable

  // 1e-12 as a single-precision constant lies just below 1e-12: 1e-12 itself is kept.
  a4 = 1e-12;
  a5 = 7.0;
  WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
  EXPECT_EQ(a4, 1e-12);
  EXPECT_EQ(a5, 7.0);
  // So are a value between the two constants (9.99999996e-13 < a4 < 1e-12) and the constant
  // itself; just below it the layer is replaced.
  for (double kept : {9.999999998e-13, static_cast<double>(1.0e-12f)}) {
    a4 = kept;
    WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
    EXPECT_EQ(a4, kept);
    EXPECT_EQ(a5, 7.0);
  }
  a4 = std::nextafter(static_cast<double>(1.0e-12f), 0.0);
  WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
  EXPECT_EQ(a4, a2);
  EXPECT_EQ(a5, a3);
}

TEST(Leaky, WithoutLeakageIsTheTheisFunction) {
  // a3 = 0 removes both leakage terms, so q = sqrt(p) and W = 2 L^-1[K0(sqrt p)/p] = E1(u).
  struct Case {
    double u, e1;  // E1(u) from mpmath
  };
  const Case kCases[] = {{1e-4, 8.6332247045747045}, {1e-2, 4.0379295765381135},
                         {0.1, 1.8229239584193906}, {1.0, 0.21938393439552029}};
  for (const Case& c : kCases) EXPECT_NEAR(leaky(c.u, 1.0, 0.0, 0, 0, 0.5, 0, 0), c.e1, 1e-4 * c.e1) << c.u;
}

// The line-source switch rD <= 0.99 compares with the single-precision 0.99 (0.9900000095...): a
// distance ratio between the two constants is still a line source, one just above 0.99f is not.
TEST(Leaky, LineSourceSwitchIsTheSinglePrecisionConstant) {
  const double line = leaky(0.01, 0.02, 0.1, 0, 0, 0.0, 100.0, 5.0);  // F = K0(q)/p does not depend on rD
  EXPECT_EQ(leaky(0.01, 0.02, 0.1, 0, 0, 0.99, 100.0, 5.0), line);
  EXPECT_EQ(leaky(0.01, 0.02, 0.1, 0, 0, 0.990000005, 100.0, 5.0), line);
  const double above = std::nextafter(static_cast<double>(0.99f), 1.0);
  EXPECT_GT(std::fabs(leaky(0.01, 0.02, 0.1, 0, 0, above, 100.0, 5.0) - line), 0.1 * line);
}

}  // namespace
