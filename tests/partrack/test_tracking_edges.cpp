// The segment loop at its edges, end to end: the first step boundary from a relative time, stop
// times inside a step, time points on step boundaries, releases at time 0, the end of the stored
// steps, a particle that never stops in steady flow, and the stops of a run that cannot track.
#include "tests/partrack/tracking_run.h"
#include "tests/support/flow_rig.h"

namespace {

using namespace trackrun;
using testsupport::TempDir;

// Three transient stress periods of one step of 100 days each: water flows from the constant
// head of column 1 toward wells at the east end of both rows, slowly (40 m a period), so the
// particles of column 4 are still moving at the end.
flowmodel::ModelRecipe three_steps() {
  flowmodel::ModelRecipe r;
  r.ncol = 12;
  r.nrow = 2;
  r.nlay = 1;
  r.top = 10.0;
  r.botm = {0.0};
  r.ss = 1.0e-6;
  const std::vector<flowmodel::Well> wells{{12, 1, 1, -100.0, 0}, {12, 2, 1, -100.0, 0}};
  r.periods = {{100.0, 1, 1.0, false, wells}, {100.0, 1, 1.0, false, wells}, {100.0, 1, 1.0, false, wells}};
  return r;
}

RunPlan pathlines_from(int32_t period, float relative, int32_t direction) {
  RunPlan s;
  s.mode = 1;
  s.ref_period = period;
  s.relative_time = relative;
  s.direction = direction;
  Subregion sub;
  sub.box = {4, 4, 1, 2, 1, 1};
  s.subregions = {sub};
  return s;
}

bool has_line(const RunOutput& o, const std::string& line) {
  return std::find(o.listing.begin(), o.listing.end(), line) != o.listing.end();
}
std::string new_step_line(int32_t step) {
  std::string l = " NEW AQUIVEX TIME STEP: DATA READ FROM CBF; CUMULATIVE TIME STEP = ";
  fortran::put_i(l, step, 6);
  return l;
}

TEST(TrackingEdges, RelativeTimeQuarterReachesTheStepBoundaryAfter75ForwardAnd25Backward) {
  struct Case {
    int32_t direction;
    float boundary;     // tracking time of the first step boundary
    int32_t next_step;  // the step loaded there
  };
  for (const Case& c : {Case{0, 75.0f, 3}, Case{1, 25.0f, 1}}) {
    SCOPED_TRACE(c.direction == 0 ? "forward" : "backward");
    TempDir d;
    const Model m = generated_model(three_steps(), d.path(), "steps");
    const RunPlan plan = pathlines_from(2, 0.25f, c.direction);
    const RunOutput o = run_tracking(d.path(), m, plan);
    check_consistent(o, plan, m);
    EXPECT_TRUE(has_line(o, " INITIAL BUDGET AND HEAD DATA READ FROM CBF FOR:"));
    EXPECT_TRUE(has_line(o, "          PERIOD    2  STEP     1  (CUMULATIVE TIME STEP =      2)"));
    EXPECT_TRUE(has_line(o, new_step_line(c.next_step)));
    const auto paths = paths_of(o.pathlines, 2);
    for (const auto& path : paths) {
      // The last point in step 2 is at the boundary, and the next call starts there in the next step.
      size_t n = 0;
      while (n < path.size() && path[n].kstp == 2) ++n;
      ASSERT_GT(n, 0u);
      ASSERT_LT(n, path.size());
      EXPECT_EQ(path[n - 1].t, c.boundary);
      EXPECT_EQ(path[n].t, c.boundary);
      EXPECT_EQ(path[n].kstp, c.next_step);
    }
  }
}

// A stop time of 50 inside the reference step (which ends at 75): without a time point before
// it tracking ends after one segment; with one (at 20) the segment that reaches the stop time
// ends at the step end, the next step is loaded and one segment of no length runs at the stop
// time, unless that step is not in the composite budget file.
TEST(TrackingEdges, StopTimeInsideTheReferenceStep) {
  struct Case {
    const char* title;
    bool time_point;
    const char* cbf_range;
    bool next_step_loaded;
  };
  const Case cases[] = {{"no time point before it", false, "1 1 3 1", false},
                        {"a time point before it", true, "1 1 3 1", true},
                        {"a time point before it, next step not stored", true, "1 1 2 1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir d;
    Model m = generated_model(three_steps(), d.path(), "steps");
    m.cbf_range = c.cbf_range;
    RunPlan plan = pathlines_from(2, 0.25f, 0);
    plan.stop_time = 50.0f;
    plan.time_points = c.time_point;
    plan.interval = 20.0f;
    plan.max_points = 1;
    const RunOutput o = run_tracking(d.path(), m, plan);
    check_consistent(o, plan, m);
    EXPECT_EQ(has_line(o, new_step_line(3)), c.next_step_loaded);
    const int32_t last_step = c.next_step_loaded ? 3 : 2;
    for (const EndpointRecord& e : o.endpoints) {
      EXPECT_EQ(e.t, 50.0f);
      EXPECT_EQ(e.icode, 10 * last_step) << "still moving, last tracked in step " << last_step;
    }
    const auto paths = paths_of(o.pathlines, 2);
    for (const auto& path : paths) {
      EXPECT_EQ(path.back().t, 50.0f);
      EXPECT_EQ(path.back().kstp, last_step);
      // The point at the time point carries its time negated.
      EXPECT_EQ(std::count_if(path.begin(), path.end(), [](const PathlineRecord& p) { return p.t == -20.0f; }),
                c.time_point ? 1 : 0);
    }
  }
}

// Time points every 50 days from the start of step 1: the one at 100 is also the step's end
// (limit code 3), so its records still name step 1 and step 2 is loaded at the same time. The
// particles released at time 0 get records at time point 0 before anything else.
TEST(TrackingEdges, TimePointOnAStepBoundaryAndReleasesAtTimeZero) {
  TempDir d;
  const Model m = generated_model(three_steps(), d.path(), "steps");
  RunPlan plan = pathlines_from(1, 0.0f, 0);
  plan.mode = 2;
  plan.interval = 50.0f;
  plan.max_points = 5;
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  ASSERT_GE(o.series.size(), 2u * 6u);
  for (size_t n = 0; n < 2; ++n) {
    EXPECT_EQ(o.series[n].itp, 0);
    EXPECT_EQ(o.series[n].t, 0.0f);
    EXPECT_EQ(o.series[n].kstp, 1);
    EXPECT_EQ(o.series[n].x, o.endpoints[n].x0);
  }
  for (const TimeSeriesRecord& r : o.series) {
    const int32_t step = r.itp <= 2 ? 1 : r.itp <= 4 ? 2 : 3;
    EXPECT_EQ(r.kstp, step) << "time point " << r.itp;
  }
  EXPECT_TRUE(has_line(o, new_step_line(2)));
  EXPECT_TRUE(has_line(o, new_step_line(3)));
}

// Time points read from the time-point file: its first record gives their number and a factor,
// each later line one point (its first value), the factor applied. After the last one the run
// tracks on to the step ends.
TEST(TrackingEdges, TimePointsFromTheTimePointFile) {
  TempDir d;
  const Model m = generated_model(three_steps(), d.path(), "steps");
  RunPlan plan = pathlines_from(1, 0.0f, 0);
  plan.mode = 2;
  plan.time_point_file = true;
  RunFiles files;
  files.time_points = "3, 2.0   number of points, factor\n10\n25.5 more words\n\n40\n";
  const RunOutput o = run_tracking(d.path(), m, plan, files);
  check_consistent(o, plan, m);
  std::vector<float> times;
  for (const TimeSeriesRecord& r : o.series)
    if (r.ip == 1) times.push_back(r.t);
  EXPECT_EQ(times, (std::vector<float>{0.0f, 20.0f, 51.0f, 80.0f}));
  EXPECT_EQ(o.endpoints[0].t, 300.0f);
}

// A typed run announces the tracking on the console before the summary; without any particle it
// stops there, saying so on the console.
TEST(TrackingEdges, TypedRunAnnouncesTheTrackingOrStopsWithoutParticles) {
  for (const bool particles : {true, false}) {
    SCOPED_TRACE(particles ? "with particles" : "without particles");
    TempDir d;
    flowmodel::ModelRecipe recipe = three_steps();
    recipe.inactive = {{{6, 1, 1}}, {{6, 2, 1}}};
    Model m = generated_model(recipe, d.path(), "steps");
    m.laycon = {1};
    RunPlan plan = pathlines_from(1, 0.0f, 0);
    plan.mode = 0;
    if (!particles) plan.subregions[0].box = {6, 6, 1, 2, 1, 1};
    run_tracking(d.path(), m, plan);  // writes the run's files; its batch run is not looked at
    std::string keys = "run.nam\n";
    for (const std::string& a : answers(m, plan)) keys += a + "\n";
    const auto r = testsupport::run_program(testsupport::partrack_exe(), {"i"}, d.path(), keys, 60);
    const std::string announce = "\n NOW COMPUTING PARTICLE PATHS...\n\n";
    if (particles) {
      EXPECT_EQ(r.exit_code, 0) << r.out;
      const size_t at = r.out.find(announce);
      ASSERT_NE(at, std::string::npos) << r.out;
      EXPECT_EQ(r.out.substr(at + announce.size()).rfind("\n TRAVEL TIME SUMMARY FOR ALL PARTICLES:\n", 0), 0u);
    } else {
      EXPECT_NE(r.exit_code, 0);
      EXPECT_TRUE(r.out.ends_with(announce + " NUMBER OF PARTICLES = 0. RUN STOPPED.\n")) << r.out;
      EXPECT_EQ(testsupport::read_file(d / "run.lst").find("NUMBER OF PARTICLES = 0"), std::string::npos);
    }
  }
}

// Tracking that reaches the end of the last stored step leaves the moving particles active at
// that time, with the code of the last tracked step.
TEST(TrackingEdges, LastStoredStepReachedLeavesTheParticlesActive) {
  TempDir d;
  const Model m = generated_model(three_steps(), d.path(), "steps");
  RunPlan plan = pathlines_from(3, 0.0f, 0);
  plan.mode = 0;
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  EXPECT_EQ(o.summary->counts[0], 2);
  for (const EndpointRecord& e : o.endpoints) {
    EXPECT_EQ(e.t, 100.0f);
    EXPECT_EQ(e.icode, 30);
  }
  for (const StatusLine& s : status_lines(o.listing)) EXPECT_EQ(s.category, 0);
}

// Four cells whose face flows go round in a circle: a particle in them never stops, and steady
// flow has no end. Tracking ends at 1.0E+29 (the time given when no time point is left) with the
// particle reported as still moving, whatever stop time at or beyond 1.0E+29 was asked for.
TEST(TrackingEdges, SteadyParticleStillMovingAt1e29IsReportedActive) {
  TempDir d;
  testsupport::write_file(d / "vortex.dis",
                          testsupport::simple_dis(1, 2, 2, 10.0f, 10.0f, 10.0f, 10.0f, {{1.0f, 1, 1.0f, "SS"}}));
  testsupport::binary_array({5.0f, 5.0f, 5.0f, 5.0f}, 2, 2).save(d / "vortex.hds");
  const float q = 1.0f;
  testsupport::BudgetBytes b;
  b.full(1, 1, "   CONSTANT HEAD", 2, 2, 1, {0.0f, 0.0f, 0.0f, 0.0f});
  b.full(1, 1, "FLOW RIGHT FACE ", 2, 2, 1, {q, 0.0f, -q, 0.0f});
  b.full(1, 1, "FLOW FRONT FACE ", 2, 2, 1, {-q, q, 0.0f, 0.0f});
  testsupport::write_bytes(d / "vortex.cbc", b.bytes());
  Model m;
  m.stem = "vortex";
  m.ncol = m.nrow = 2;
  m.nlay = 1;
  m.laycon = {0};
  m.ibound.assign(4, 1);
  for (const std::optional<float> stop : {std::optional<float>{}, std::optional<float>{1.0e29f},
                                          std::optional<float>{5.0e29f}}) {
    SCOPED_TRACE(stop ? std::to_string(*stop) : "no stop time");
    RunPlan plan;
    plan.stop_time = stop;
    const RunOutput o = run_tracking(d.path(), m, plan);
    check_consistent(o, plan, m);
    ASSERT_EQ(o.endpoints.size(), 1u);
    EXPECT_EQ(o.endpoints[0].t, 1.0e29f);
    EXPECT_EQ(o.endpoints[0].icode, 10);
    EXPECT_EQ(o.summary->counts[0], 1);
    EXPECT_EQ(status_lines(o.listing).at(0).category, 0);
  }
}

// A step of a reused composite budget file that cannot be read ends the tracking there: the
// listing names the step, and the endpoint file and the summary are still written.
TEST(TrackingEdges, LaterStepThatCannotBeReadStillEndsWithEndpointsAndSummary) {
  TempDir d;
  Model m = generated_model(three_steps(), d.path(), "steps");
  m.laycon = {1};  // the heads of layer 1 are stored, each row record with its layer number
  RunPlan plan = pathlines_from(1, 0.0f, 0);
  plan.mode = 0;
  const RunOutput built = run_tracking(d.path(), m, plan, named("build"));
  check_consistent(built, plan, m);
  // Damage the layer number of the first head record of step 3's block: records of NCOL+1 words,
  // blocks of H = 1 + NLAY + NROW*(NHL+1) + 6*NROW*NLAY records after record 1, the head records
  // last in a block.
  const int64_t rec = 4 * (m.ncol + 1), h = 1 + m.nlay + m.nrow * 2 + 6 * m.nrow * m.nlay;
  const int64_t head_record = 2 + 2 * h + (h - m.nrow);  // 1-based record number
  std::string cbf = testsupport::read_file(d / "run.cbf");
  ASSERT_GE(static_cast<int64_t>(cbf.size()), head_record * rec);
  const int64_t at = (head_record - 1) * rec + 4 * m.ncol;
  ASSERT_EQ(common::le_i32(reinterpret_cast<const unsigned char*>(cbf.data()) + at), 1);
  cbf[static_cast<size_t>(at)] = 9;
  testsupport::write_file(d / "run.cbf", cbf);

  plan.reuse_cbf = true;
  const RunOutput o = run_tracking(d.path(), m, plan, named("reuse"));
  check_consistent(o, plan, m);
  EXPECT_TRUE(has_line(o, new_step_line(2)));
  EXPECT_TRUE(has_line(o, " ERROR READING COMPOSITE BUDGET FILE:"));
  EXPECT_TRUE(has_line(o, "          CUMULATIVE TIME STEP =      3"));
  ASSERT_EQ(o.endpoints.size(), 2u);
  for (const EndpointRecord& e : o.endpoints) {
    EXPECT_EQ(e.t, 200.0f);
    EXPECT_EQ(e.icode, 20);
  }
}

// Runs that stop: no particle at all (the generated subregion holds only inactive cells), a
// time-point file without its first record, a reference step that the composite budget file does
// not hold. Each says why and exits with a failure status.
TEST(TrackingEdges, RunsThatCannotTrackStopWithAFailureStatus) {
  struct Case {
    const char* title;
    const char* message;  // a line of the listing file
  };
  const Case cases[] = {{"no particle", " NUMBER OF PARTICLES = 0. RUN STOPPED."},
                        {"empty time-point file", ""},
                        {"reference step not stored", "TIME STEP NOT PRESENT IN COMPOSITE BUDGET FILE. STOP."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir d;
    flowmodel::ModelRecipe recipe = three_steps();
    recipe.inactive = {{{6, 1, 1}}, {{6, 2, 1}}};
    Model m = generated_model(recipe, d.path(), "steps");
    m.laycon = {1};  // heads read, so that the inactive cells' head keeps particles out of them
    RunPlan plan = pathlines_from(1, 0.0f, 0);
    RunFiles files;
    if (std::string(c.title) == "no particle") plan.subregions[0].box = {6, 6, 1, 2, 1, 1};
    if (std::string(c.title) == "empty time-point file") {
      plan.time_points = true;
      plan.time_point_file = true;
      files.time_points = " ";
    }
    if (std::string(c.title) == "reference step not stored") m.cbf_range = "2 1 3 1";
    const RunOutput o = run_tracking(d.path(), m, plan, files);
    EXPECT_NE(o.result.exit_code, 0) << o.result.out;
    if (*c.message) {
      EXPECT_TRUE(has_line(o, c.message)) << testsupport::read_file(d / "run.lst");
    } else {
      // The time-point file's first record: the console names the file and what went wrong.
      EXPECT_NE(std::find(o.console.begin(), o.console.end(), " ERROR READING TIME POINTS ON UNIT  54: END OF FILE"),
                o.console.end())
          << o.result.out;
      EXPECT_NE(std::find(o.console.begin(), o.console.end(), " FILE: run.tim"), o.console.end()) << o.result.out;
    }
    EXPECT_FALSE(o.summary.has_value());
  }
}

}  // namespace
