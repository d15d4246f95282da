// The one-axis motion (dtcalc, newxyz) and the stop-zone test (isizs): their rule order, the
// thresholds and the closed forms.
#include <cmath>

#include <gtest/gtest.h>

#include "partrack/tracking/dtcalc.h"
#include "partrack/tracking/isizs.h"

namespace {

using partrack::AxisExit;
using partrack::dtcalc;
using partrack::newxyz;

// Rows sit on both sides of each threshold, so swapping the order of the rules or turning a <=
// into a < shows up as a wrong status. A dt of 1.0e20 stands for no exit, and status 1 can carry
// it too when the speed is negligible.
TEST(Dtcalc, StatusAndExitTimeByRule) {
  struct Case {
    const char* what;
    float v1, v2, x1, x2, x;
    int32_t status;
    // A negative value is only a marker here, since expected exit times are positive even when the
    // velocity is negative.
    float vp, dt;  // expected; dt < 0: check against the logarithmic closed form
  };
  // The 1e-4 tolerance is relative to the larger face speed: 9999 and 10000 differ by 1, and 1 /
  // 10000 is exactly 1e-4. Within it Vp is V1 itself, not an interpolated value, so from x = 4 at
  // speed 2 the exit takes (10 - 4) / 2 = 3.
  const Case kCases[] = {
      {"both faces at 1e-15: no flow", 1.0e-15f, -1.0e-15f, 0, 10, 3, 2, 0.0f, 1.0e20f},
      {"one face above 1e-15: flow", 0.0f, 2.0e-15f, 0, 10, 3, 0, 6.0e-16f, -1},
      {"uniform within 1e-4, positive", 2.0f, 2.0001f, 0, 10, 4, 1, 2.0f, 3.0f},
      {"uniform within 1e-4, negative", -2.0f, -2.0001f, 0, 10, 4, 1, -2.0f, 2.0f},
      {"uniform but at 1e-15: no exit", 1.0e-15f, 1.00001e-15f, 0, 10, 4, 1, 1.0e-15f, 1.0e20f},
      {"exactly 1e-4 apart: still uniform", 9999.0f, 10000.0f, 0, 10, 4, 1, 9999.0f, 6.0f / 9999.0f},
      {"just above 1e-4: logarithmic", 2.0f, 2.0004f, 0, 10, 4, 0, 2.00016f, -1},
      {"converging", 1.0f, -1.0f, 0, 10, 2, 3, 0.6f, 1.0e20f},
      {"converging, zero faces", 0.0f, -1.0f, 0, 10, 2, 3, -0.2f, 1.0e20f},
      {"diverging, left of the divide", -1.0f, 3.0f, 0, 10, 1, 0, -0.6f, -1},
      {"diverging, right of the divide", -1.0f, 3.0f, 0, 10, 5, 0, 1.0f, -1},
      {"divide, V2 > 0: moves toward face 2", -1.0f, 1.0f, 0, 10, 5, 0, 1.0e-20f, -1},
      {"divide, V2 = 0: moves toward face 1", -1.0f, 0.0f, 0, 10, 10, 0, -1.0e-20f, -1},
      {"same sign, increasing", 1.0f, 3.0f, 0, 10, 0, 0, 1.0f, -1},
      {"same sign, negative", -3.0f, -1.0f, 0, 10, 10, 0, -1.0f, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const AxisExit r = dtcalc(c.v1, c.v2, c.x1, c.x2, c.x);
    EXPECT_EQ(r.status, c.status);
    EXPECT_FLOAT_EQ(r.Vp, c.vp);
    if (c.dt >= 0) {
      EXPECT_FLOAT_EQ(r.dt, c.dt);
    } else {
      // Closed form in double: time from Vp to the face velocity the particle moves toward.
      const double a = (double(c.v2) - c.v1) / (double(c.x2) - c.x1);
      // Vp and the chosen face velocity share a sign, which keeps the logarithm defined. For V1 =
      // -1, V2 = 3, x = 1: a = 0.4, Vp = -0.6, ve = -1, so dt = ln(1 / 0.6) / 0.4, about 1.28.
      const double ve = r.Vp > 0 ? c.v2 : c.v1;
      const double want = std::log(ve / double(r.Vp)) / a;
      // Float rounding of Vp and of the ratio shifts the logarithm by a few 1e-7.
      EXPECT_NEAR(r.dt, want, 5e-7 / std::fabs(a) + 2e-6 * std::fabs(want));
      // A is compared for the logarithmic rows only; the other rows leave it unchecked.
      EXPECT_FLOAT_EQ(r.A, float(a));
    }
  }
}

TEST(Newxyz, ClosedFormFlagsAndClamps) {
  // Exponential motion from x = 0 with V1 = 1, V2 = 3 over a cell 10 wide.
  const AxisExit r = dtcalc(1.0f, 3.0f, 0.0f, 10.0f, 0.0f);
  // The velocity gradient, (3 - 1) / 10. The exit comes at ln(3) / 0.2, about 5.49, so all three
  // times below end inside the cell and no clamp hides an error.
  const double a = 0.2;
  for (float t : {0.5f, 2.0f, 5.0f}) {
    const double want = (std::exp(a * t) - 1.0) / a;
    EXPECT_NEAR(newxyz(r.Vp, r.A, 1.0f, 3.0f, t, 0.0f, 0.0f, 10.0f, r.status, 0), want, 1e-5 * want) << t;
  }
  struct Case {
    const char* what;
    float vp, a, v1, v2, dt, x;
    int32_t status, flag;
    float want;
  };
  // Clamped positions lie 0.001 of the width inside the face, here 0.01 or 9.99. An exit flag
  // overrides the motion: 1 + 2 * 1 would give 3, yet the result is 10. Landing exactly on X2, 1 +
  // 2 * 4.5 = 10, is not an overshoot.
  const Case kCases[] = {
      {"linear", 2.0f, 0.0f, 2.0f, 2.0f, 1.5f, 1.0f, 1, 0, 4.0f},
      {"no flow stays", 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 2, 0, 0.0f},  // on a no-flow face: kept
      {"exit flag +1 puts it on X2", 2.0f, 0.0f, 2.0f, 2.0f, 1.0f, 1.0f, 1, 1, 10.0f},
      {"exit flag -1 puts it on X1", -2.0f, 0.0f, -2.0f, -2.0f, 1.0f, 9.0f, 1, -1, 0.0f},
      {"overshoot beyond X2", 2.0f, 0.0f, 2.0f, 2.0f, 100.0f, 1.0f, 1, 0, 9.99f},
      {"overshoot beyond X1", -2.0f, 0.0f, -2.0f, -2.0f, 100.0f, 1.0f, 1, 0, 0.01f},
      {"on X1 with no flow there", 0.0f, 0.1f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0.01f},
      {"on X2 with no flow there", 0.0f, -0.1f, -1.0f, 0.0f, 0.0f, 10.0f, 0, 0, 9.99f},
      {"on X2 with outflow: stays on the face", 2.0f, 0.0f, 2.0f, 2.0f, 4.5f, 1.0f, 1, 0, 10.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(newxyz(c.vp, c.a, c.v1, c.v2, c.dt, c.x, 0.0f, 10.0f, c.status, c.flag), c.want);
  }
}

TEST(Isizs, ZoneOfTheCellCode) {
  struct Case {
    int32_t ibound, zone, want;
  };
  // The zone is the last three digits of the code's magnitude, so -3003 matches 3, while zone 1
  // never matches. The magnitude of INT32_MIN does not fit in int32_t, so plain negation would
  // overflow.
  const Case kCases[] = {{3, 3, 1},  {-3, 3, 1},    {3003, 3, 1}, {-3003, 3, 1}, {3, 2, 0},
                         {1, 1, 0},  {1001, 1, 0},  {0, 0, 0},    {999, 999, 1}, {1000, 1, 0},
                         {2000, 2, 1}, {INT32_MIN, 2, 0}};
  for (const Case& c : kCases) EXPECT_EQ(partrack::isizs(c.ibound, c.zone), c.want) << c.ibound << " " << c.zone;
}

}  // namespace
