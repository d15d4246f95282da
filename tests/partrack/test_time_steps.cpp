// Time steps of the stress-period table: step lengths, cumulative step numbers, the conversion
// between simulation time and (period, step, fraction) both ways, and the time points.
#include <gtest/gtest.h>

#include <cmath>

#include "partrack/model/time_steps.h"
#include "partrack/tracking/getreq.h"
#include "tests/support/dis_fixture.h"

namespace {

using namespace partrack;

// The recorded transient model: a steady period of length 1, then two periods of 100 in four
// steps growing by 1.2.
TimeStepTable transient_table(float tstart = 0.0f) {
  TimeStepTable t;
  t.NPER = 3;
  t.PERIODLEN = {1.0f, 100.0f, 100.0f};
  t.NSTEP = {1, 4, 4};
  t.TSMULT = {1.0f, 1.2f, 1.2f};
  t.ISSFLG = {1, 0, 0};
  t.TSTART = tstart;
  return t;
}

TEST(Stpsiz, GeometricAndEqualSteps) {
  EXPECT_FLOAT_EQ(stpsiz(364.0f, 1, 3, 1.2f), 100.0f);
  EXPECT_FLOAT_EQ(stpsiz(364.0f, 2, 3, 1.2f), 120.0f);
  EXPECT_FLOAT_EQ(stpsiz(364.0f, 3, 3, 1.2f), 144.0f);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(stpsiz(100.0f, s, 4, 1.0f), 25.0f);
  // The recorded model's step lengths, and the steps add up to the period.
  const float expected[] = {18.6289f, 22.3547f, 26.8256f, 32.1908f};
  float sum = 0.0f;
  for (int s = 1; s <= 4; ++s) {
    EXPECT_NEAR(stpsiz(100.0f, s, 4, 1.2f), expected[s - 1], 1e-4f);
    sum += stpsiz(100.0f, s, 4, 1.2f);
  }
  EXPECT_NEAR(sum, 100.0f, 1e-4f);
}

TEST(Getps, FindsTheStepAndFraction) {
  const TimeStepTable t = transient_table();
  const float end21 = 1.0f + stpsiz(100.0f, 1, 4, 1.2f);
  float end34 = 0.0f;  // the end of the last step as the steps add up in single precision
  for (int32_t n = 0; n < 3; ++n)
    for (int32_t s = 1; s <= t.NSTEP[n]; ++s) end34 += stpsiz(t.PERIODLEN[n], s, t.NSTEP[n], t.TSMULT[n]);
  struct Case {
    float time;
    int32_t kper, kstp;
    float fraction;
  };
  const Case cases[] = {
      {0.0f, 1, 1, 0.0f},       // TSTART: first step, fraction 0
      {0.5f, 1, 1, 0.5f},
      {1.0f, 1, 1, 1.0f},       // a step end belongs to that step
      {end21, 2, 1, 1.0f},
      {end34, 3, 4, 1.0f},      // the end of the simulation
      {200.0f, 3, 4, 1.0f - 1.0f / 32.1908f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    float time = c.time;
    int32_t kper = 0, kstp = 0, ierr = -1;
    getps(t, time, kper, kstp, ierr);
    EXPECT_EQ(ierr, kTimeOk);
    EXPECT_EQ(kper, c.kper);
    EXPECT_EQ(kstp, c.kstp);
    EXPECT_NEAR(time, c.fraction, 1e-5f);
  }
}

TEST(Getps, ReportsTimesOutsideTheSimulation) {
  const TimeStepTable t = transient_table(10.0f);
  float time = 9.5f;
  int32_t kper = -7, kstp = -7, ierr = 0;
  getps(t, time, kper, kstp, ierr);
  EXPECT_EQ(ierr, kTimeBefore);
  EXPECT_EQ(time, 9.5f);  // unchanged
  time = 10.0f;
  getps(t, time, kper, kstp, ierr);
  EXPECT_EQ(ierr, kTimeOk);
  EXPECT_EQ(kper, 1);
  EXPECT_EQ(kstp, 1);
  EXPECT_EQ(time, 0.0f);
  time = 211.5f;
  getps(t, time, kper, kstp, ierr);
  EXPECT_EQ(ierr, kTimeAfter);
}

TEST(Getps, ZeroLengthSteadyPeriodHoldsOnlyItsEnd) {
  TimeStepTable t;
  t.NPER = 2;
  t.PERIODLEN = {0.0f, 10.0f};
  t.NSTEP = {1, 2};
  t.TSMULT = {1.0f, 1.0f};
  float time = 0.0f;
  int32_t kper = 0, kstp = 0, ierr = 0;
  getps(t, time, kper, kstp, ierr);
  EXPECT_EQ(ierr, kTimeOk);
  EXPECT_EQ(kper, 1);
  EXPECT_EQ(time, 1.0f);  // not a 0/0
  time = 7.5f;
  getps(t, time, kper, kstp, ierr);
  EXPECT_EQ(kper, 2);
  EXPECT_EQ(kstp, 2);
  EXPECT_FLOAT_EQ(time, 0.5f);
}

TEST(GetpsGetabt, RoundTripOverATableOfTimes) {
  for (float tstart : {0.0f, 25.0f}) {
    const TimeStepTable t = transient_table(tstart);
    const float rel[] = {0.0f, 0.25f, 1.0f, 1.5f, 19.6289f, 50.0f, 101.0f, 101.0001f, 150.0f, 199.9f, 201.0f};
    for (float r : rel) {
      const float time0 = tstart + r;
      SCOPED_TRACE(time0);
      float f = time0;
      int32_t kper = 0, kstp = 0, ierr = 0;
      getps(t, f, kper, kstp, ierr);
      ASSERT_EQ(ierr, kTimeOk);
      float back = -1.0f;
      getabt(t, f, back, kper, kstp, ierr);
      ASSERT_EQ(ierr, kTimeOk);
      EXPECT_NEAR(back, time0, 2e-5f * std::max(1.0f, time0));
    }
  }
}

// Step ends as the walk forms them: TSTART plus the step lengths of stpsiz, added in order.
TEST(GetpsGetabt, StepEndsAreTheSumsOfTheStepLengthsInOrder) {
  const TimeStepTable t = transient_table(25.0f);
  float end = t.TSTART;
  for (int32_t n = 1; n <= t.NPER; ++n) {
    for (int32_t s = 1; s <= t.NSTEP[n - 1]; ++s) {
      const float start = end;
      end = end + stpsiz(t.PERIODLEN[n - 1], s, t.NSTEP[n - 1], t.TSMULT[n - 1]);
      SCOPED_TRACE(testing::Message() << n << ' ' << s);
      float time = -1.0f;
      int32_t ierr = -1;
      getabt(t, 1.0f, time, n, s, ierr);
      EXPECT_EQ(time, end);
      getabt(t, 0.0f, time, n, s, ierr);
      EXPECT_EQ(time, start);
      float f = end;
      int32_t kper = 0, kstp = 0;
      getps(t, f, kper, kstp, ierr);
      EXPECT_EQ(ierr, kTimeOk);
      EXPECT_EQ(kper, n);
      EXPECT_EQ(kstp, s);
      EXPECT_FLOAT_EQ(f, 1.0f);  // (end - start) / length, rounded
    }
  }
}

// A period of many steps costs one step length a step, not a fresh product of TSMULT for each.
TEST(GetpsGetabt, PeriodsOfManySteps) {
  TimeStepTable t;
  t.NPER = 2;
  t.PERIODLEN = {1000.0f, 1000.0f};
  t.NSTEP = {300000, 300000};
  t.TSMULT = {1.00001f, 0.99999f};
  t.ISSFLG = {0, 0};
  float time = 1.0e6f;
  int32_t kper = 0, kstp = 0, ierr = 0;
  getps(t, time, kper, kstp, ierr);
  EXPECT_EQ(ierr, kTimeAfter);
  time = 1500.0f;
  getps(t, time, kper, kstp, ierr);
  ASSERT_EQ(ierr, kTimeOk);
  EXPECT_EQ(kper, 2);
  float back = 0.0f;
  getabt(t, time, back, kper, kstp, ierr);
  ASSERT_EQ(ierr, kTimeOk);
  EXPECT_NEAR(back, 1500.0f, 0.01f);
  getabt(t, 1.0f, back, 2, 300000, ierr);
  EXPECT_NEAR(back, 2000.0f, 1.0f);  // the steps add up to the periods, less the rounding of 600000 sums
}

TEST(Getabt, StepStartAndEnd) {
  const TimeStepTable t = transient_table();
  float time = 0.0f;
  int32_t ierr = -1;
  getabt(t, 0.0f, time, 1, 1, ierr);
  EXPECT_EQ(ierr, kTimeOk);
  EXPECT_EQ(time, 0.0f);
  getabt(t, 1.0f, time, 1, 1, ierr);
  EXPECT_EQ(time, 1.0f);
  getabt(t, 0.0f, time, 2, 1, ierr);
  EXPECT_EQ(time, 1.0f);  // the start of a step is the end of the one before
  getabt(t, 1.0f, time, 3, 4, ierr);
  EXPECT_NEAR(time, 201.0f, 1e-4f);
}

TEST(Getabt, RefusesInvalidInput) {
  const TimeStepTable t = transient_table();
  struct Case {
    float fraction;
    int32_t kper, kstp;
  };
  const Case cases[] = {{-0.1f, 1, 1}, {1.1f, 1, 1}, {0.5f, 4, 1}, {0.5f, 2, 5}, {0.5f, 0, 1}, {0.5f, 1, 0}};
  for (const Case& c : cases) {
    float time = 42.0f;
    int32_t ierr = 0;
    getabt(t, c.fraction, time, c.kper, c.kstp, ierr);
    EXPECT_EQ(ierr, kTimeBefore) << c.fraction << ' ' << c.kper << ' ' << c.kstp;
    EXPECT_EQ(time, 42.0f);
  }
}

TEST(Getstp, CumulativeStepNumbers) {
  testsupport::UnitHarness h;
  const TimeStepTable t = transient_table();
  EXPECT_EQ(getstp(h.io, 1, 1, t, 0), 1);
  EXPECT_EQ(getstp(h.io, 2, 3, t, 0), 4);
  EXPECT_EQ(getstp(h.io, 3, 4, t, 0), 9);
  EXPECT_EQ(getstp(h.io, 0, 5, t, 0), 0);
  EXPECT_EQ(h.con.out(), "");
}

TEST(Getstp, OutOfRangeStopsTheRun) {
  const int32_t cases[][2] = {{4, 1}, {2, 5}, {1, 2}};
  for (const auto& c : cases) {
    testsupport::UnitHarness h;
    h.open_new(97, "summary.pth");
    const TimeStepTable t = transient_table();
    EXPECT_NE(h.exit_code([&] { getstp(h.io, c[0], c[1], t, 97); }), 0);
    const char* msg = " ERROR COMPUTING TIME STEP NUMBER IN ROUTINE <GETSTP>. STOP.";
    EXPECT_EQ(h.con.out(), std::string(msg) + "\n");
    EXPECT_EQ(h.lines("summary.pth"), std::vector<std::string>{msg});
  }
}

TEST(Getreq, ConstantInterval) {
  testsupport::UnitHarness h;
  int32_t active = 1;
  float tp = 0.0f;
  getreq(h.io, active, 0, 2, 1, 5.0f, 1.0f, tp, 0);
  EXPECT_EQ(tp, 5.0f);
  getreq(h.io, active, 0, 2, 2, 5.0f, 1.0f, tp, 0);
  EXPECT_EQ(tp, 10.0f);
  getreq(h.io, active, 0, 2, 3, 5.0f, 1.0f, tp, 0);
  EXPECT_EQ(tp, 1.0E+29f);
  EXPECT_EQ(active, 0);
  getreq(h.io, active, 0, 2, 1, 5.0f, 1.0f, tp, 0);
  EXPECT_EQ(tp, 1.0E+29f);
}

TEST(Getreq, ValuesFromTheTimePointFile) {
  testsupport::UnitHarness h;
  // The driver has read the first record (count and factor); getreq reads one point per line and
  // uses only the first value of it.
  h.open_text(98, "times.dat", "2.5 ignored, words\n4\n");
  int32_t active = 1;
  float tp = 0.0f;
  getreq(h.io, active, 1, 3, 1, 0.0f, 10.0f, tp, 98);
  EXPECT_EQ(tp, 25.0f);
  getreq(h.io, active, 1, 3, 2, 0.0f, 10.0f, tp, 98);
  EXPECT_EQ(tp, 40.0f);
  // The file promised three points but holds two.
  EXPECT_NE(h.exit_code([&] { getreq(h.io, active, 1, 3, 3, 0.0f, 10.0f, tp, 98); }), 0);
  EXPECT_NE(h.con.out().find("END OF FILE"), std::string::npos) << h.con.out();
  EXPECT_NE(h.con.out().find("times.dat"), std::string::npos);
}

TEST(Getreq, TimePointsOfTheFileMustNotDecrease) {
  // A point before the one reached would run the segments back in time (the particles moved
  // backwards, time-series records out of order): the run stops naming the point and the file.
  // Equal points are taken.
  struct Case {
    const char* name;
    const char* file;
    float factor;
    int32_t stops_at;  // 0: every point taken
    const char* message;
  };
  const Case cases[] = {
      {"increasing", "1\n2\n2\n7\n", 1.0f, 0, ""},
      {"second before first", "5\n2\n8\n", 1.0f, 2,
       " TIME POINT 2 OF THE TIME-POINT FILE ON UNIT 98 IS  0.20000E+01, BEFORE THE TIME POINT BEFORE IT ( 0.50000E+01): "
       "TIME POINTS MUST NOT DECREASE. STOP."},
      {"first before the start", "-3\n4\n", 1.0f, 1,
       " TIME POINT 1 OF THE TIME-POINT FILE ON UNIT 98 IS -0.30000E+01, BEFORE THE START OF TRACKING ( 0.00000E+00): "
       "TIME POINTS MUST NOT DECREASE. STOP."},
      {"negative factor", "1\n2\n", -1.0f, 1,
       " TIME POINT 1 OF THE TIME-POINT FILE ON UNIT 98 IS -0.10000E+01, BEFORE THE START OF TRACKING ( 0.00000E+00): "
       "TIME POINTS MUST NOT DECREASE. STOP."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::UnitHarness h;
    h.open_text(98, "times.dat", c.file);
    int32_t active = 1;
    float tp = 0.0f;
    int32_t points = 0;
    for (const char* p = c.file; *p; ++p) points += *p == '\n';
    for (int32_t k = 1; k <= points; ++k) {
      if (k == c.stops_at) {
        EXPECT_NE(h.exit_code([&] { getreq(h.io, active, 1, points, k, 0.0f, c.factor, tp, 98); }), 0);
        EXPECT_EQ(h.con.out(), std::string(c.message) + "\n FILE: " + h.path("times.dat").string() + "\n");
        break;
      }
      const float before = tp;
      getreq(h.io, active, 1, points, k, 0.0f, c.factor, tp, 98);
      EXPECT_GE(tp, before);
    }
    if (c.stops_at == 0) {
      EXPECT_EQ(tp, 7.0f);
    }
  }
}

}  // namespace
