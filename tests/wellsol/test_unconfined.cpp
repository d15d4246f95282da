// WUnconMoench and SUnconMoench: the derived quantities of an evaluation, the 8-term inverted
// confined and water-table forms against the same formulas evaluated with 30-digit Bessel
// functions, mpmath roots and exact Stehfest weights, the Theis limit, and the console line.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "wellsol/unconfined.h"
#include "wellsol/wellsol.h"

namespace {

using wellsol::ObservationType;
using wellsol::UnconfinedArgs;

double W(const UnconfinedArgs& a) {
  return WUnconMoench(&a.u, &a.rw, &a.Sk, &a.r, &a.Ss, &a.Sy, &a.b, &a.Kd, &a.d, &a.l, &a.z1, &a.z2, &a.rp);
}

// A base case: rw 0.1, b 50, Ss 1e-5, Kd 0.5, pumped screen 10..30, observation screen 20..40 at r = 10.
UnconfinedArgs base() { return {0.01, 0.1, -1.0, 10.0, 1e-5, 0.2, 50.0, 0.5, 10.0, 30.0, 40.0, 20.0, 0.0}; }

TEST(Unconfined, DerivedQuantities) {
  struct Case {
    const char* name;
    UnconfinedArgs a;
    bool confined, fully_penetrating, pumped_well;
    ObservationType type;
    bool delayed;
    double WDF, skin, rD;
  };
  auto with = [](auto f) {
    UnconfinedArgs a = base();
    f(a);
    return a;
  };
  const Case kCases[] = {
      {"base", base(), false, false, false, ObservationType::partial, false, 0.0, 0.0, 100.0},
      {"confined", with([](UnconfinedArgs& a) { a.Sy = 9.9e-7; }), true, false, false, ObservationType::partial, false, 0, 0, 100},
      {"Sk = -0.5 keeps storage and skin", with([](UnconfinedArgs& a) { a.Sk = -0.5; }), false, false, false,
       ObservationType::partial, false, 0.5 / (1e-5 * 20.0), -0.5, 100},
      {"Sk = -1 switches both off", with([](UnconfinedArgs& a) { a.Sk = -1.0; }), false, false, false,
       ObservationType::partial, false, 0, 0, 100},
      {"d = 0, l = b", with([](UnconfinedArgs& a) { a.d = 0; a.l = 50; }), false, true, false, ObservationType::partial, false, 0, 0, 100},
      {"screen over 99.1 % of b", with([](UnconfinedArgs& a) { a.d = 0.2; a.l = 49.95; }), false, true, false,
       ObservationType::partial, false, 0, 0, 100},
      {"screen over 99.1 % of b: fully penetrating", with([](UnconfinedArgs& a) { a.d = 0.3; a.l = 49.85; }), false, true,
       false, ObservationType::partial, false, 0, 0, 100},
      {"screen over 98.9 % of b: partially penetrating", with([](UnconfinedArgs& a) { a.d = 0.3; a.l = 49.75; }), false,
       false, false, ObservationType::partial, false, 0, 0, 100},
      {"r = rw", with([](UnconfinedArgs& a) { a.r = 0.1; }), false, false, true, ObservationType::piezometer, false, 0, 0, 1},
      {"r within 1e-6 of rw", with([](UnconfinedArgs& a) { a.r = 0.1000001; }), false, false, true,
       ObservationType::piezometer, false, 0, 0, 1},
      {"r 2e-6 beyond rw", with([](UnconfinedArgs& a) { a.r = 0.1000002; }), false, false, false,
       ObservationType::partial, false, 0, 0, 1.000002},
      {"observation screen over 99.2 % of b", with([](UnconfinedArgs& a) { a.z1 = 49.8; a.z2 = 0.2; a.rp = 0.05; }), false,
       false, false, ObservationType::full, true, 0, 0, 100},
      {"z2 below z1 is never fully penetrating", with([](UnconfinedArgs& a) { a.z1 = 0.0; a.z2 = 50.0; }), false, false,
       false, ObservationType::partial, false, 0, 0, 100},
      {"z1 = z2: piezometer, never delayed", with([](UnconfinedArgs& a) { a.z1 = a.z2 = 15.0; a.rp = 0.05; }), false,
       false, false, ObservationType::piezometer, false, 0, 0, 100},
      {"screen under 1 % of b: piezometer", with([](UnconfinedArgs& a) { a.z1 = 15.49; a.z2 = 15.0; }), false, false,
       false, ObservationType::piezometer, false, 0, 0, 100},
      {"delayed partial screen", with([](UnconfinedArgs& a) { a.rp = 0.05; }), false, false, false,
       ObservationType::partial, true, 0, 0, 100},
      {"rp just below 1e-6", with([](UnconfinedArgs& a) { a.rp = 9.9e-7; }), false, false, false,
       ObservationType::partial, false, 0, 0, 100},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const wellsol::UnconfinedWell w = wellsol::unconfined_well(c.a);
    EXPECT_EQ(w.confined, c.confined);
    EXPECT_EQ(w.fully_penetrating, c.fully_penetrating);
    EXPECT_EQ(w.pumped_well, c.pumped_well);
    EXPECT_EQ(w.type, c.type);
    EXPECT_EQ(w.delayed, c.delayed);
    EXPECT_DOUBLE_EQ(w.WDF, c.WDF);
    EXPECT_EQ(w.skin, c.skin);
    EXPECT_DOUBLE_EQ(w.rD, c.rD);
    EXPECT_DOUBLE_EQ(w.tD, w.rD * w.rD / (4 * c.a.u));
    if (c.fully_penetrating) {
      EXPECT_EQ(w.dD, 0.0);
      EXPECT_EQ(w.lD, 1.0);
    }
    if (c.type == ObservationType::full) {
      EXPECT_EQ(w.zD1, 0.0);
      EXPECT_EQ(w.zD2, 1.0);
    }
    if (c.type == ObservationType::piezometer) {
      EXPECT_DOUBLE_EQ(w.zDm, c.pumped_well ? 0.0 : 1.0 - (c.a.z1 + c.a.z2) / (2 * c.a.b));
    }
  }
  // Delayed response of the partial screen 20..40 with rp = 0.05: shape = L/asinh(L/(2 rp sqrt(Kd))).
  const wellsol::UnconfinedWell w = wellsol::unconfined_well(kCases[15].a);
  const double L = -20.0, shape = L / std::asinh(L / (2 * 0.05 * std::sqrt(0.5)));
  EXPECT_DOUBLE_EQ(w.WDP, (0.5 * 0.5) / (2 * 1e-5 * shape));
  EXPECT_DOUBLE_EQ(wellsol::unconfined_well(kCases[0].a).sigma, 1e-5 * 50 / 0.2);
  EXPECT_DOUBLE_EQ(wellsol::unconfined_well(kCases[0].a).beta_w, 0.5 * 4e-6);
}

TEST(Unconfined, AgreesWithHighPrecisionEvaluation) {
  struct Case {
    const char* name;
    UnconfinedArgs a;
    double W;
  };
  // Reference: the algorithm with mpmath besselk and findroot (mp.dps = 30), exact weights.
  const Case kCases[] = {
      {"confined, fully penetrating pumped well, no storage", {0.001, 0.1, -1.0, 0.1, 1e-05, 0.0, 50.0, 1.0, 0.0, 50.0, 0.0, 0.0, 0.0}, 6.3448996706795312},
      {"confined, partially penetrating pumped well with storage and skin", {0.01, 0.1, 2.0, 0.1, 1e-05, 0.0, 50.0, 0.2, 10.0, 30.0, 0.0, 0.0, 0.0}, 0.049935190559353515},
      {"confined, partial screen observation well", {0.1, 0.1, -1.0, 10.0, 1e-05, 0.0, 50.0, 0.2, 10.0, 30.0, 40.0, 20.0, 0.0}, 2.2314864229904557},
      {"confined, piezometer", {0.01, 0.1, -1.0, 10.0, 1e-05, 0.0, 50.0, 0.2, 0.0, 20.0, 15.0, 15.0, 0.0}, 6.9280344238950157},
      {"confined, full observation screen, partial pumped well with storage", {0.01, 0.1, 1.0, 10.0, 1e-05, 0.0, 50.0, 0.2, 0.0, 20.0, 50.0, 0.0, 0.0}, 3.951730575019314},
      {"confined, delayed partial observation well", {0.01, 0.1, -1.0, 10.0, 1e-05, 0.0, 50.0, 0.2, 0.0, 20.0, 40.0, 20.0, 0.05}, 2.1465252673567757},
      {"water table, partially penetrating pumped well with storage and skin", {0.001, 0.1, 2.0, 0.1, 1e-05, 0.2, 50.0, 0.5, 10.0, 30.0, 0.0, 0.0, 0.0}, 0.4944810054575687},
      {"water table, fully penetrating pumped well", {0.01, 0.1, -1.0, 0.1, 1e-05, 0.1, 50.0, 0.5, 0.0, 50.0, 0.0, 0.0, 0.0}, 4.111976006725648},
      {"water table, partial screen observation well", {0.001, 0.1, -1.0, 10.0, 1e-05, 0.2, 50.0, 0.5, 10.0, 30.0, 40.0, 20.0, 0.0}, 3.6394579987839824},
      {"water table, piezometer", {0.001, 0.1, -1.0, 10.0, 1e-05, 0.1, 50.0, 0.1, 0.0, 20.0, 15.0, 15.0, 0.0}, 6.747989085023244},
      {"water table, full observation screen", {0.001, 0.1, -1.0, 10.0, 1e-05, 0.1, 50.0, 0.1, 0.0, 20.0, 49.8, 0.2, 0.0}, 3.1417177952828466},
      {"water table, delayed full observation screen, storage and negative skin", {0.01, 0.1, -0.5, 10.0, 1e-05, 0.1, 50.0, 0.1, 0.0, 20.0, 49.8, 0.2, 0.05}, 2.6633251291336406},
      {"water table, delayed partial observation well", {0.001, 0.1, -1.0, 10.0, 1e-05, 0.1, 50.0, 0.1, 0.0, 20.0, 40.0, 20.0, 0.05}, 1.9379474430451007},
      {"water table, late time", {1e-5, 0.1, -1.0, 10.0, 1e-05, 0.1, 50.0, 0.1, 0.0, 20.0, 40.0, 20.0, 0.0}, 3.2226741555325127},
  };
  double worst = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const double w = W(c.a);
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(w, c.W, 1e-5 * c.W);
    worst = std::fmax(worst, std::fabs(w / c.W - 1));
  }
  std::printf("max rel difference %.2e\n", worst);
}

TEST(Unconfined, FullyPenetratingConfinedPumpedWell) {
  // d = 0, l = b, Sk = -1, confined: F = K0(sqrt p)/(sqrt p K1(sqrt p))/p, no series, no line.
  const UnconfinedArgs a{1e-3, 0.1, -1.0, 0.1, 1e-5, 0.0, 50.0, 1.0, 0.0, 50.0, 0.0, 0.0, 0.0};
  testing::internal::CaptureStderr();
  EXPECT_NEAR(W(a), 6.3448996706795312, 1e-6 * 6.34);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Unconfined, TheisFarFromAFullyPenetratingWell) {
  // Confined, no wellbore storage, fully penetrating pumped and observation wells, rD = 1000.
  struct Case {
    double u, e1;  // E1(u) from mpmath
  };
  const Case kCases[] = {{1e-4, 8.6332247045747045}, {1e-3, 6.3315393641361493}, {1e-2, 4.0379295765381135},
                         {0.1, 1.8229239584193906},  {0.3, 0.90567665970824894}, {1.0, 0.21938393439552029}};
  for (const Case& c : kCases) {
    const UnconfinedArgs a{c.u, 0.1, -1.0, 100.0, 1e-5, 0.0, 50.0, 1.0, 0.0, 50.0, 50.0, 0.0, 0.0};
    EXPECT_NEAR(W(a), c.e1, 0.01 * c.e1) << c.u;
  }
}

TEST(Unconfined, ConfinedSeriesLimitLineOncePerEvaluation) {
  UnconfinedArgs a = base();
  a.Sy = 0.0;
  testing::internal::CaptureStderr();
  W(a);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "PROGRAM CONTINUES TO NEXT TIME STEP BECAUSE NNN EXCEEDS NMAX.\n");
  a.d = 0.0;
  a.l = 50.0;  // fully penetrating: no series
  testing::internal::CaptureStderr();
  W(a);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  a = base();  // the water-table form writes nothing
  testing::internal::CaptureStderr();
  W(a);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Unconfined, FullObservationScreenKeepsThePumpedWellSeries) {
  // Confined, pumped screen 0..20 of 50 with storage and skin. The screen 0..50 listed as z1 = 0,
  // z2 = 50 is never fully penetrating, so it takes the partial-screen path, whose observation sum
  // is zero to rounding; both orders must give the same drawdown, the pumped-well series entering
  // the wellbore storage in each (3.9922 if it were left out for the full screen).
  UnconfinedArgs a{0.01, 0.1, 1.0, 10.0, 1e-05, 0.0, 50.0, 0.2, 0.0, 20.0, 50.0, 0.0, 0.0};
  testing::internal::CaptureStderr();
  const double full = W(a);
  a.z1 = 0.0;
  a.z2 = 50.0;
  const double reversed = W(a);
  testing::internal::GetCapturedStderr();
  EXPECT_NEAR(full, reversed, 1e-12 * full);
  EXPECT_NEAR(full, 3.951730575019314, 1e-5 * full);
}

TEST(Unconfined, SmallResultsAreZero) {
  UnconfinedArgs a = base();
  a.u = 5.0;
  EXPECT_EQ(W(a), 0.0);
  a.u = 0.01;
  EXPECT_GT(W(a), 0.001);
}

TEST(Unconfined, LoggedArgumentsOfTheDrawdown) {
  const double t = 600.0, Q = 0.01, rw = 0.1, Sk = -1.0, r = 10.0, b = 50.0, d = 10.0, l = 30.0, z1 = 40.0,
               z2 = 20.0, rp = 0.0;
  auto S = [&](double T, double Ss, double Sy, double Kd, int32_t flag) {
    return SUnconMoench(&t, &Q, &rw, &Sk, &r, &T, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp, &flag);
  };
  const double plain = S(10.0, 1e-5, 0.1, 0.1, 0);
  EXPECT_NEAR(S(1.0, -5.0, -1.0, -1.0, 1), plain, 1e-13 * plain);
  EXPECT_NEAR(S(0.0, -5.0, -1.0, -1.0, -3), S(1.0, 1e-5, 0.1, 0.1, 0), 1e-13 * plain);  // T = 0 logged is 1

  // s = Q W / (4 pi T) with u = r^2 Ss b / (4 T t).
  const double u = r * r * 1e-5 * b / (4 * 10.0 * t);
  const UnconfinedArgs a{u, rw, Sk, r, 1e-5, 0.1, b, 0.1, d, l, z1, z2, rp};
  EXPECT_DOUBLE_EQ(plain, Q * W(a) / (4 * 3.141592653589793 * 10.0));
}

TEST(Unconfined, ExtremeArgumentsFinish) {
  // Kd = 0 (c infinite, root count at its bound), zero thickness, negative time: no hang, no crash.
  UnconfinedArgs a = base();
  a.Kd = 0.0;
  W(a);
  a = base();
  a.b = 0.0;
  W(a);
  a = base();
  a.u = -1.0;
  EXPECT_TRUE(std::isnan(W(a)));
  a = base();
  a.u = std::numeric_limits<double>::quiet_NaN();
  a.Sy = 0.0;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(std::isnan(W(a)));
  testing::internal::GetCapturedStderr();
}

// The two single-precision thresholds of the unconfined solution. A screen spanning less than the
// single-precision 0.00999999 (0.0099999904...) of b is a piezometer, so one of 0.0099999902 b
// is one although it exceeds 0.00999999 b. And the smallest drawdown returned is 0.001 as a
// single-precision value (0.0010000000475): where the result falls to 0, found by bisection on u,
// the last value returned lies just above that constant, never in [0.001, 0.001f).
TEST(Unconfined, SinglePrecisionThresholds) {
  struct Span {
    double span;  // z1 - z2 over b (b = 1)
    ObservationType type;
  };
  const Span kSpans[] = {
      {0.0099999902, ObservationType::piezometer},
      {0.00999999, ObservationType::piezometer},
      {0.0099999906, ObservationType::partial},
  };
  for (const Span& c : kSpans) {
    SCOPED_TRACE(c.span);
    const UnconfinedArgs a{0.01, 0.001, -1.0, 0.2, 1e-5, 0.2, 1.0, 0.5, 0.2, 0.6, 0.5 + c.span, 0.5, 0.0};
    EXPECT_EQ(wellsol::unconfined_well(a).type, c.type);
  }

  for (double Sy : {0.2, 0.0}) {
    SCOPED_TRACE(Sy);
    UnconfinedArgs a = base();
    a.Sy = Sy;
    testing::internal::CaptureStderr();
    double lo = 0.01, hi = 100.0;  // W(lo) > 0.001, W(hi) = 0
    ASSERT_GT(W(a), 0.001);
    a.u = hi;
    ASSERT_EQ(W(a), 0.0);
    double last = 0.0;
    for (int i = 0; i < 80; ++i) {
      a.u = 0.5 * (lo + hi);
      const double w = W(a);
      if (w > 0.0) {
        lo = a.u;
        last = w;
      } else {
        hi = a.u;
      }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GE(last, static_cast<double>(0.001f));
    EXPECT_LT(last, static_cast<double>(0.001f) * (1 + 1e-9));
  }
}

}  // namespace
