// Tracking on several threads: the same run on 1, 2 and 7 threads writes the same files, byte for
// byte (endpoint, pathline, time-series, listing and the console), on the recorded models and on
// generated ones, in every output mode and form, forward and backward, steady and transient, with
// releases during the tracking and with runs that stop in the middle of a segment. And the
// command-line forms of the thread count.
#include <functional>
#include <map>

#include "tests/partrack/tracking_run.h"

namespace {

using namespace trackrun;
using testsupport::TempDir;

// Every file of a run folder with its bytes, and what the run said.
struct Written {
  std::map<std::string, std::string> files;
  testsupport::RunResult result;
};

Written run_in_copy(const fs::path& model_dir, const Model& m, const RunPlan& plan, RunFiles files, int threads) {
  TempDir d;
  fs::copy(model_dir, d.path(), fs::copy_options::recursive);
  files.options = {"--threads", std::to_string(threads)};
  Written w;
  w.result = run_tracking(d.path(), m, plan, files).result;
  for (const auto& e : fs::directory_iterator(d.path()))
    if (e.is_regular_file()) w.files[e.path().filename().string()] = testsupport::read_file(e.path());
  return w;
}

// The run on 2 and 7 threads against the run on 1 thread: the same files, whole. Returns the
// serial run's.
Written expect_same_on_every_thread_count(const fs::path& model_dir, const Model& m, const RunPlan& plan,
                                       const RunFiles& files, bool stops = false) {
  const Written one = run_in_copy(model_dir, m, plan, files, 1);
  if (stops) {
    EXPECT_NE(one.result.exit_code, 0) << one.result.out << one.result.err;
  } else {
    EXPECT_EQ(one.result.exit_code, 0) << one.result.out << one.result.err;
    if (one.result.exit_code != 0) return one;
  }
  for (int threads : {2, 7}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const Written w = run_in_copy(model_dir, m, plan, files, threads);
    EXPECT_EQ(w.result.exit_code, one.result.exit_code);
    EXPECT_EQ(w.result.out, one.result.out);
    EXPECT_EQ(w.result.err, one.result.err);
    std::vector<std::string> names, expected;
    for (const auto& [name, bytes] : w.files) names.push_back(name);
    for (const auto& [name, bytes] : one.files) expected.push_back(name);
    EXPECT_EQ(names, expected);
    for (const auto& [name, bytes] : one.files)
      EXPECT_TRUE(w.files.count(name) && w.files.at(name) == bytes) << name << " differs";
  }
  return one;
}

// The particle numbers of a full-form pathline file's records, in file order.
std::vector<int32_t> pathline_particles(const std::string& text) {
  std::vector<int32_t> out;
  const std::vector<std::string> lines = lines_of(text);
  for (size_t n = 1; n < lines.size(); ++n) out.push_back(int_of(lines[n].substr(0, 7)));
  return out;
}

struct ThreadCase {
  const char* title;
  const char* model;  // steady_well, transient (recorded) or a generated one
  int32_t direction, mode;
  bool time_points = false;  // pathline mode: locations at given times as well
};

// Three transient periods of one step each (water from column 1 to wells at the east end), and
// a steady field with a pumping well in its middle layer and recharge on top.
flowmodel::ModelRecipe generated_recipe(const std::string& name) {
  flowmodel::ModelRecipe r;
  if (name == "gen_transient") {
    r.ncol = 12;
    r.nrow = 6;
    r.nlay = 1;
    r.top = 10.0;
    r.botm = {0.0};
    r.ss = 1.0e-6;
    const std::vector<flowmodel::Well> wells{{12, 2, 1, -100.0, 0}, {12, 5, 1, -100.0, 0}};
    r.periods = {{100.0, 1, 1.0, false, wells}, {100.0, 2, 1.0, false, wells}, {100.0, 1, 1.0, false, wells}};
  } else {
    r.ncol = r.nrow = 15;
    r.nlay = 3;
    r.top = 60.0;
    r.recharge = 0.001;
    r.periods[0].wells = {flowmodel::Well{8, 8, 2, -800.0, 0}};
  }
  return r;
}

RunPlan plan_of(const ThreadCase& c, int form) {
  RunPlan s;
  s.direction = c.direction;
  s.mode = c.mode;
  s.form = form;
  s.time_points = c.time_points;
  const std::string model = c.model;
  if (model == "steady_well") {
    Subregion top;
    top.box = {2, 24, 3, 3, 1, 1};
    top.inside = {2, 1, 2};
    Subregion well;
    well.box = {10, 16, 10, 16, 3, 3};
    well.inside = {2, 2, 1};
    s.subregions = {top, well};
    s.interval = 2000.0f;
    s.max_points = 8;
  } else if (model == "transient") {
    Subregion all;
    all.box = {2, 19, 4, 16, 1, 2};
    s.subregions = {all};
    s.ref_period = c.direction == 0 ? 2 : 3;
    s.ref_step = c.direction == 0 ? 1 : 2;
    s.relative_time = 0.5f;
    s.interval = 8.0f;
    s.max_points = 12;
  } else if (model == "gen_transient") {
    // Forward: four releases 0, 40, 80, 120 days, so that particles are released inside the
    // segments; backward from the last period.
    Subregion sub;
    sub.box = {2, 6, 1, 6, 1, 1};
    sub.inside = {2, 2, 1};
    if (c.direction == 0) sub.releases = std::array<float, 3>{0.0f, 120.0f, 40.0f};
    s.subregions = {sub};
    s.ref_period = c.direction == 0 ? 1 : 3;
    s.interval = 30.0f;
    s.max_points = 9;
  } else {
    Subregion sub;
    sub.box = {2, 14, 2, 14, 1, 3};
    s.subregions = {sub};
    s.weak_sinks = 2;
    s.interval = 500.0f;
    s.max_points = 6;
  }
  return s;
}

TEST(TrackingThreads, SameFilesOnOneTwoAndSevenThreads) {
  const bool recorded = fs::exists(testsupport::flowcases_dir() / "steady_well");
  if (!recorded) std::printf("recorded flow models not found: only the generated models are run\n");
  const ThreadCase cases[] = {
      {"steady forward endpoints", "steady_well", 0, 0},
      {"steady forward pathlines", "steady_well", 0, 1},
      {"steady forward pathlines at time points", "steady_well", 0, 1, true},
      {"steady forward time series", "steady_well", 0, 2},
      {"steady backward endpoints", "steady_well", 1, 0},
      {"steady backward pathlines", "steady_well", 1, 1},
      {"steady backward time series", "steady_well", 1, 2},
      {"transient forward endpoints", "transient", 0, 0},
      {"transient forward pathlines at time points", "transient", 0, 1, true},
      {"transient forward time series", "transient", 0, 2},
      {"transient backward endpoints", "transient", 1, 0},
      {"transient backward pathlines", "transient", 1, 1},
      {"transient backward time series", "transient", 1, 2},
      {"generated transient, releases, endpoints", "gen_transient", 0, 0},
      {"generated transient, releases, pathlines", "gen_transient", 0, 1, true},
      {"generated transient, releases, time series", "gen_transient", 0, 2},
      {"generated transient backward time series", "gen_transient", 1, 2},
      {"generated steady well, weak sinks stop, pathlines", "gen_steady", 0, 1},
      {"generated steady well backward endpoints", "gen_steady", 1, 0},
      {"generated steady well backward time series", "gen_steady", 1, 2},
  };
  std::map<std::string, std::pair<std::unique_ptr<TempDir>, Model>> models;
  for (const ThreadCase& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string name = c.model;
    const bool generated = name.starts_with("gen_");
    if (!generated && !recorded) continue;
    if (!models.count(name)) {
      auto dir = std::make_unique<TempDir>();
      Model m = generated ? generated_model(generated_recipe(name), dir->path(), name) : real_model(name, dir->path());
      models.emplace(name, std::make_pair(std::move(dir), m));
    }
    const auto& [dir, m] = models.at(name);
    for (int form : {kFull, kCompact, kBinary}) {
      SCOPED_TRACE(form_word(form));
      expect_same_on_every_thread_count(dir->path(), m, plan_of(c, form), RunFiles{});
    }
  }
}

// A run that stops in the middle of a segment: particles of layer 2 tracked first, then one in a
// layer-1 cell whose head lies below its bottom (a water-table layer: a negative saturated
// thickness stops the run), then more. On every thread count the listing file, the pathline points
// written before the stop and the console are those of the serial run.
TEST(TrackingThreads, StopInsideASegmentWritesWhatTheSerialRunWrites) {
  TempDir model_dir;
  flowmodel::ModelRecipe r = generated_recipe("gen_steady");
  r.botm = {55.0, 20.0, 0.0};  // heads near 50: below the bottom of layer 1
  Model m = generated_model(r, model_dir.path(), "field");
  m.laycon = {1, 0, 0};
  RunPlan plan;
  plan.mode = 1;
  Subregion before, stopper, after;
  before.box = {2, 14, 2, 14, 2, 2};
  stopper.box = {5, 5, 5, 5, 1, 1};
  after.box = {2, 14, 2, 8, 3, 3};
  plan.subregions = {before, stopper, after};
  for (int form : {kFull, kBinary}) {
    SCOPED_TRACE(form_word(form));
    plan.form = form;
    const Written serial = expect_same_on_every_thread_count(model_dir.path(), m, plan, RunFiles{}, true);
    EXPECT_EQ(lines_of(serial.files.at("run.lst")).back(), " 1 5 5 50.488388 55.0");
    if (form == kFull) {
      const std::vector<int32_t> points = pathline_particles(serial.files.at("run.pth"));
      ASSERT_FALSE(points.empty());
      EXPECT_EQ(points.back(), 170) << "stopped in particle 170's first cell, after its start point";
    }
  }
}

// A release that stops the run inside a segment: particle 80 of 150, released at 50 days with a
// local z in the bed below the bottom layer (zcalc's stop), while the particles before it are
// tracked in the same segment.
TEST(TrackingThreads, StopOfAReleaseInsideASegmentWritesWhatTheSerialRunWrites) {
  TempDir model_dir;
  const Model m = generated_model(generated_recipe("gen_transient"), model_dir.path(), "steps");
  std::string lines;
  for (int n = 1; n <= 150; ++n) {
    const bool stopper = n == 80;
    char buf[120];
    std::snprintf(buf, sizeof buf, "0 0 1 %.1f %.1f %s 2 2 0 %s\n", 150.0 + 6.0 * n, 50.0 + 3.0 * n,
                  stopper ? "-0.5" : "0.5", stopper ? "50.0" : "0.0");
    lines += buf;
  }
  testsupport::write_file(model_dir / "many.loc", lines);
  RunPlan plan;
  plan.mode = 1;
  plan.locations_file = true;
  RunFiles files;
  files.locations = "many.loc";
  const Written serial = expect_same_on_every_thread_count(model_dir.path(), m, plan, files, true);
  const std::vector<std::string> listing = lines_of(serial.files.at("run.lst"));
  EXPECT_EQ(listing.back(), " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION");
  const std::vector<int32_t> points = pathline_particles(serial.files.at("run.pth"));
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), 1);
  EXPECT_EQ(points.back(), 79) << "the particles before the stopping one were tracked in its segment";
}

// The thread count on the command line: before the response file's name in each spelling and
// after it (the run goes on as without it), and the values that are refused.
TEST(TrackingThreads, ThreadOptionOnTheCommandLine) {
  TempDir d;
  const Model m = generated_model(generated_recipe("gen_steady"), d.path(), "field");
  RunPlan plan;
  plan.subregions[0].box = {2, 14, 2, 14, 1, 1};
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"-t", "3"}, {"--threads=4"}, {"--threads", "1"}, {}}) {
    RunFiles files;
    files.options = words;
    const RunOutput o = run_tracking(d.path(), m, plan, files);
    check_consistent(o, plan, m);
  }
  // After the response file's name too: the same endpoint file as the run before it.
  const std::string before = testsupport::read_file(d / "run.end");
  const auto after = testsupport::run_program(testsupport::partrack_exe(), {"run.rsp", "--threads", "2"}, d.path(), {}, 60);
  EXPECT_EQ(after.exit_code, 0) << after.out << after.err;
  EXPECT_EQ(testsupport::read_file(d / "run.end"), before);
  for (const char* bad : {"0", "x", "-2", "1025", "3.5"}) {
    SCOPED_TRACE(bad);
    const auto r = testsupport::run_program(testsupport::partrack_exe(), {"--threads", bad, "run.rsp"}, d.path(), {}, 20);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--threads"), std::string::npos) << r.err;
  }
  const auto missing = testsupport::run_program(testsupport::partrack_exe(), {"run.rsp", "-t"}, d.path(), {}, 20);
  EXPECT_EQ(missing.exit_code, 1);
  const auto help = testsupport::run_program(testsupport::partrack_exe(), {"-t", "2", "--help"}, d.path(), {}, 20);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--threads"), std::string::npos);
}

}  // namespace
