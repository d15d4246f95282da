// Complete batch runs on the two recorded flow models, in every output mode and form, forward and
// backward: every output file is read back in its record layout, and the run summary, the status
// lines and the termination codes are recomputed from the files. The bundled example is replayed
// as the README tells.
#include "tests/partrack/tracking_run.h"

namespace {

using namespace trackrun;
using testsupport::TempDir;

struct RealCase {
  const char* title;
  const char* model;
  int32_t direction;
  int32_t mode;
  bool time_points;  // pathline mode: locations at given times as well
};

// A spread of particles: in two rows of cells near the first rows and around the pumping well
// (steady_well), or over most of both layers (transient).
RunPlan real_plan(const RealCase& c, int form) {
  RunPlan s;
  s.direction = c.direction;
  s.mode = c.mode;
  s.form = form;
  s.time_points = c.time_points;
  const bool steady = std::string(c.model) == "steady_well";
  if (steady) {
    Subregion top;
    top.box = {2, 24, 3, 3, 1, 1};
    top.inside = {2, 1, 2};
    Subregion well;
    well.box = {10, 16, 10, 16, 3, 3};
    s.subregions = {top, well};
    s.interval = 2000.0f;
    s.max_points = 8;
  } else {
    Subregion all;
    all.box = {2, 19, 4, 16, 1, 2};
    s.subregions = {all};
    s.ref_period = c.direction == 0 ? 2 : 3;
    s.ref_step = c.direction == 0 ? 1 : 2;
    s.relative_time = 0.5f;
    s.interval = 8.0f;
    s.max_points = 12;
  }
  return s;
}

TEST(TrackingRuns, RealModelsInEveryModeAndFormAgreeWithTheirOutputFiles) {
  GWT_REQUIRE_FLOWCASES();
  const RealCase cases[] = {
      {"steady forward endpoints", "steady_well", 0, 0, false},
      {"steady forward pathlines", "steady_well", 0, 1, false},
      {"steady forward pathlines at time points", "steady_well", 0, 1, true},
      {"steady forward time series", "steady_well", 0, 2, false},
      {"steady backward endpoints", "steady_well", 1, 0, false},
      {"steady backward pathlines", "steady_well", 1, 1, false},
      {"steady backward time series", "steady_well", 1, 2, false},
      {"transient forward endpoints", "transient", 0, 0, false},
      {"transient forward pathlines", "transient", 0, 1, false},
      {"transient forward time series", "transient", 0, 2, false},
      {"transient backward endpoints", "transient", 1, 0, false},
      {"transient backward pathlines", "transient", 1, 1, true},
      {"transient backward time series", "transient", 1, 2, false},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir d;
    const Model m = real_model(c.model, d.path());
    std::vector<RunOutput> runs;
    for (int form : {kFull, kCompact, kBinary}) {
      SCOPED_TRACE(form_word(form));
      runs.push_back(run_tracking(d.path(), m, real_plan(c, form), named(std::string("run") + form_word(form))));
      check_consistent(runs.back(), real_plan(c, form), m);
    }
    if (::testing::Test::HasFatalFailure()) return;
    check_same_records(runs[0], runs[1], kCompact);
    check_same_records(runs[0], runs[2], kBinary);
    // Something happened: particles moved and stopped for more than one reason, or reached the end.
    const Summary& s = *runs[0].summary;
    EXPECT_GT(s.total, 100);
    EXPECT_NE(s.times[1], e_field(0.0f, 13, 5));
  }
}

// The bundled example: both response files replay in a copy of examples/basic, each writing its
// listing file with the run summary and its endpoint (and pathline) file.
TEST(TrackingRuns, BundledExampleRunsForwardAndBackward) {
  TempDir d;
  // The example carries its own copy of the steady model's files.
  fs::copy(testsupport::source_dir() / "examples" / "basic", d.path(), fs::copy_options::recursive);
  const Model m = recorded_model("steady_well");
  for (const std::string run : {"forward", "backward"}) {
    SCOPED_TRACE(run);
    const auto r = testsupport::run_program(testsupport::partrack_exe(), {run + ".rsp"}, d.path(), {}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const auto summary = parse_summary(testsupport::read_lines(d / (run + ".lst")));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->accounted, summary->total);
    EXPECT_EQ(parse_summary(lines_of(r.out))->counts, summary->counts) << "the console shows the summary";
    const auto ends = read_endpoints(d / (run + ".end"), kFull, m);
    EXPECT_EQ(ends.size(), static_cast<size_t>(summary->total));
    if (run == "forward") {
      EXPECT_EQ(summary->total, 600);
      EXPECT_FALSE(read_pathlines(d / "forward.pth", kFull, m).empty());
    } else {
      EXPECT_EQ(summary->total, 27);
      for (const EndpointRecord& e : ends)
        EXPECT_EQ(cell3(e.j0, e.i0, e.k0), cell3(13, 13, 2));
    }
  }
}

}  // namespace
