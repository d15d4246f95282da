// The particles of a starting-locations file: listing lines, particle entries and start records,
// the skip rules, the particle maximum, endpoint files, releases checked against the heads of
// their own step (read back from a composite budget file), and damaged files of every sort.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "partrack/flowdata/cbf.h"
#include "partrack/model/defaults.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/genpar.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/start_locations.h"
#include "partrack/tracking/writep.h"
#include "tests/partrack/particle_rig.h"
#include "tests/partrack/endpoint_fixture.h"

namespace {

using namespace partrack;
using particlerig::kHdry;
using particlerig::kHnoflo;
using particlerig::Rig;

constexpr int32_t kUnit = 96;

LocationFileSettings settings() {
  LocationFileSettings s;
  s.unit = kUnit;
  s.HNOFLO = kHnoflo;
  return s;
}

int32_t read_file(Rig& rig, const std::string& text, const TrackingOptions& opt = {}, StepLoader* loader = nullptr) {
  rig.open_text(kUnit, "locations.txt", text);
  return read_start_locations(rig.io, settings(), opt, rig.g, rig.t, rig.f, loader, rig.ps);
}

TEST(StartLocations, ParticlesRecordsAndListing) {
  Rig rig;
  rig.head(3, 2, 1) = kHdry;
  const int32_t n = read_file(rig,
                              "2 1 1 0.5 0.5 0.25\n"
                              "3 2 1 0.5 0.5 0.5\n"          // dry: rejected
                              "9 1 1 0.5 0.5 0.5\n"          // outside the grid: rejected
                              "0 0 3 45 5 0 2 2 0 7.5\n"     // found: column 3, row 2, layer 3
                              "1 1 2 15 0.5 0.5 1 0 0 0\n"   // x global, outside column 1: rejected
                              "\n"
                              "1 1 1 0.5 0.5 0.5\n");
  EXPECT_EQ(n, 2);
  ASSERT_EQ(rig.ps.count(), 2);
  EXPECT_EQ(rig.listing_lines(), (std::vector<std::string>{"  ", " STARTING LOCATIONS NOW BEING READ FROM FILE...",
                                                           "  STARTING LOCATIONS HAVE BEEN READ FROM FILE",
                                                           " NUMBER OF VALID PARTICLES =         2"}));
  EXPECT_EQ(rig.ps.J, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(rig.ps.I, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(rig.ps.K, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(rig.ps.X, (std::vector<float>{20.0f, 45.0f}));
  EXPECT_EQ(rig.ps.Y, (std::vector<float>{17.5f, 5.0f}));
  EXPECT_EQ(rig.ps.ZL, (std::vector<float>{0.25f, 0.001f}));
  EXPECT_EQ(rig.ps.T, (std::vector<float>{kReleased, kNotReleased}));
  EXPECT_EQ(rig.ps.start_cell, (std::vector<int32_t>{rig.g.node(2, 1, 1), rig.g.node(3, 2, 3)}));
  const StartRecord r1 = rig.record(1), r2 = rig.record(2);
  EXPECT_EQ((std::vector<float>{r1.X0, r1.Y0, r1.ZL0, r1.TR}), (std::vector<float>{20.0f, 17.5f, 0.25f, 0.0f}));
  EXPECT_EQ(r1.code, kCodeReleased);
  EXPECT_EQ((std::vector<float>{r2.X0, r2.Y0, r2.ZL0, r2.TR}), (std::vector<float>{45.0f, 5.0f, 0.001f, 7.5f}));
  EXPECT_EQ(r2.code, kCodePending);
  EXPECT_EQ(r2.step, 0);
}

TEST(StartLocations, SkipRulesAndTheMaximum) {
  struct Case {
    const char* what;
    int32_t direction;
    float stop_time;
    int32_t maximum;
    int32_t expected;
  };
  const std::string text =
      "1 1 1 .5 .5 .5\n"          // no release time: always kept
      "1 1 1 .5 .5 .5 0 0 0 0\n"  // release time 0
      "1 1 1 .5 .5 .5 0 0 0 4\n"
      "1 1 1 .5 .5 .5 0 0 0 5\n";
  const Case kCases[] = {
      {"forward", 0, 1.0e30f, 100, 4},         {"backward: timed releases skipped", 1, 1.0e30f, 100, 2},
      {"stop time 5", 0, 5.0f, 100, 3},       {"stop time 4", 0, 4.0f, 100, 2},
      {"stop time 0", 0, 0.0f, 100, 1},       {"maximum", 0, 1.0e30f, 3, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.ps.maximum = c.maximum;
    TrackingOptions opt;
    opt.direction = c.direction;
    opt.stop_time = c.stop_time;
    EXPECT_EQ(read_file(rig, text, opt), c.expected);
  }
}

TEST(StartLocations, NoValidParticleStops) {
  for (const char* text : {"", "\n1 1 1 .5 .5 .5\n", "4 1 1 .5 .5 .5\n"}) {
    SCOPED_TRACE(text);
    Rig rig;
    rig.expect_stop([&] { read_file(rig, text); },
                    {"  STARTING LOCATIONS HAVE BEEN READ FROM FILE", "  NUMBER OF VALID PARTICLES = 0. RUN STOPPED."});
  }
}

TEST(StartLocations, FromAnEndpointFile) {
  for (int32_t form : {kFormFull, kFormCompact}) {
    SCOPED_TRACE(form);
    Rig rig;
    ASSERT_TRUE(rig.units.open(kUnit, (rig.tmp / "ends.txt").string(), common::OpenStatus::New, common::Form::Text));
    filhdr(rig.io, kUnit, kBanner, form, 0.0f);
    // Final positions (x, y global, local z) in cells (2,1,1), (3,2,2) and (1,2,3); the second
    // one terminated, which the header's selection (active only) leaves out.
    RecordFile out(rig.units, kUnit, form, rig.g.NROW, rig.g.NCOL);
    writep(out, endpoint(2, 1, 1, 25.5f, 16.0f, 0.25f, 10));
    writep(out, endpoint(3, 2, 2, 40.0f, 7.5f, 0.5f, 11));
    writep(out, endpoint(1, 2, 3, 10.0f, 0.0f, 1.0f, 10));
    rig.units.rewind(kUnit);
    EXPECT_EQ(read_start_locations(rig.io, settings(), TrackingOptions{}, rig.g, rig.t, rig.f, nullptr, rig.ps), 2);
    EXPECT_EQ(rig.ps.J, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(rig.ps.K, (std::vector<int32_t>{1, 3}));
    // On the faces of its column and row the last one is moved just inside.
    EXPECT_EQ(rig.ps.X, (std::vector<float>{25.5f, 0.001f * 0.0f + 0.999f * 10.0f}));
    EXPECT_EQ(rig.ps.Y, (std::vector<float>{16.0f, 0.999f * 0.0f + 0.001f * 15.0f}));
    EXPECT_EQ(rig.ps.ZL, (std::vector<float>{0.25f, 0.999f}));
    EXPECT_EQ(rig.listing_lines()[3], " STARTING LOCATIONS WILL BE READ FROM ENDPOINT FILE.");
  }
}

// A composite budget file of two steps (periods of 10 time units) whose dry and inactive cells
// differ: step 1 has (1,1,1) dry, step 2 has (2,1,1) inactive and (3,1,1) dry. The loader reads
// a step back as the run does.
class CbfLoader final : public StepLoader {
 public:
  CbfLoader(Rig& rig) : rig_(rig) {
    rig.transient();
    rig.g.LAYCON.assign(3, 3);
    cbf.iout = 97;
    cbf.maxsiz = 1 << 30;
    cbf_layout(rig.io, cbf, rig.g.NCOL, rig.g.NROW, rig.g.NLAY, rig.g.LAYCON);
    EXPECT_TRUE(rig.units.open(cbf.unit, (rig.tmp / "x.cbf").string(), common::OpenStatus::New, common::Form::Direct,
                               cbf.record_length));
    CellFlowSet s1 = rig.f, s2 = rig.f;
    s1.HEAD[rig.g.cell(1, 1, 1)] = kHdry;
    s1.IBOUND[rig.g.cell(1, 1, 1)] = 0;
    s2.HEAD[rig.g.cell(2, 1, 1)] = kHnoflo;
    s2.IBOUND[rig.g.cell(2, 1, 1)] = 0;
    s2.HEAD[rig.g.cell(3, 1, 1)] = kHdry;
    s2.IBOUND[rig.g.cell(3, 1, 1)] = 0;
    makehq(rig.io, cbf, s1, CbfStep{1, 1, 10.0f, 10.0f, 1});
    makehq(rig.io, cbf, s2, CbfStep{2, 1, 10.0f, 20.0f, 1});
    write_cbf_record1(rig.io, cbf);
    // What is loaded at the start (the reference step) has neither mark.
  }
  bool load(int32_t kper, int32_t kstp) override {
    asked.emplace_back(kper, kstp);
    CbfStep step;
    step.kper = kper;
    step.kstp = kstp;
    int32_t first = 0, last = 0;
    return readhq(rig_.io, cbf, rig_.f, rig_.t, 0, kReadhqPeriodStep, step, first, last) == kCbfLoaded;
  }
  CbfFile cbf;
  std::vector<std::pair<int32_t, int32_t>> asked;

 private:
  Rig& rig_;
};

TEST(StartLocations, TransientLocationsCheckedAgainstTheirOwnStep) {
  Rig rig;
  CbfLoader loader(rig);
  TrackingOptions opt;
  opt.reference_time = 1.0f;
  const int32_t n = read_file(rig,
                              "1 1 1 .5 .5 .5 0 0 0 2\n"    // step 1: dry, rejected
                              "2 1 1 .5 .5 .5 0 0 0 2\n"    // step 1: kept
                              "3 1 1 .5 .5 .5 0 0 0 3\n"    // step 1 again (no reload): kept
                              "1 1 1 .5 .5 .5 0 0 0 12\n"   // step 2: kept
                              "2 1 1 .5 .5 .5 0 0 0 12\n"   // step 2: inactive, rejected
                              "3 1 1 .5 .5 .5 0 0 0 15\n"   // step 2: dry, rejected
                              "2 1 1 .5 .5 .5 0 0 0 5\n"    // step 1 once more: reloaded, kept
                              "2 1 1 .5 .5 .5 0 0 0 19.5\n" // beyond the simulation: skipped
                              "2 1 1 .5 .5 .5 0 0 0 -2\n",  // before its start: skipped
                              opt, &loader);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(rig.ps.J, (std::vector<int32_t>{2, 3, 1, 2}));
  EXPECT_EQ(loader.asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}, {1, 1}}));
  std::vector<float> tr;
  for (int32_t p = 1; p <= n; ++p) tr.push_back(rig.record(p).TR);
  EXPECT_EQ(tr, (std::vector<float>{2.0f, 3.0f, 12.0f, 5.0f}));
}

TEST(Genpar, TransientReleasesCheckedAgainstTheirOwnStepFromTheCbf) {
  Rig rig;
  CbfLoader loader(rig);
  GenparSettings set;
  set.HNOFLO = kHnoflo;
  Subregion s;
  s.J1 = 1;
  s.J2 = 3;
  // Releases at 5 and 15: step 1 takes (2,1,1) and (3,1,1), step 2 only (1,1,1).
  genpar(rig.io, s, ReleaseSchedule{1, 5.0f, 15.0f, 10.0f, 1.0e30f}, set, rig.g, rig.t, rig.f, &loader, rig.ps);
  EXPECT_EQ(rig.ps.J, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(loader.asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}}));
}

// Damaged files never crash, hang or read outside the arrays: each read ends normally with
// particles inside the grid, or stops the run with a message.
void read_damaged(const std::string& text, bool transient) {
  Rig rig;
  particlerig::TableLoader loader(rig.f);
  if (transient) {
    rig.transient();
    loader.steps[{1, 1}] = {rig.f.HEAD, rig.f.IBOUND};
  }
  rig.ps.maximum = 50;
  try {
    read_file(rig, text, TrackingOptions{}, &loader);
  } catch (const common::RunStopped& s) {
    EXPECT_NE(s.exit_code, 0);
    return;
  }
  for (int32_t p = 0; p < rig.ps.count(); ++p) {
    const size_t n = static_cast<size_t>(p);
    ASSERT_GE(rig.ps.J[n], 1);
    ASSERT_LE(rig.ps.J[n], rig.g.NCOL);
    ASSERT_GE(rig.ps.I[n], 1);
    ASSERT_LE(rig.ps.I[n], rig.g.NROW);
    ASSERT_GE(rig.ps.K[n], 1);
    ASSERT_LE(rig.ps.K[n], rig.g.NLAY);
  }
}

TEST(StartLocations, DamagedFilesNeverCrash) {
  std::mt19937 gen(20240611);
  // Random bytes, with and without line ends and endpoint headers.
  for (int round = 0; round < 200; ++round) {
    std::string text = round % 3 == 0 ? "@ [ VELTRAK (COMPACT) ACTIVE TERMINATED AUTOMATIC\n" : round % 3 == 1 ? "@ [ VELTRAK\n" : "";
    const size_t n = gen() % 400;
    for (size_t b = 0; b < n; ++b) text.push_back(gen() % 8 == 0 ? '\n' : static_cast<char>(gen() % 256));
    read_damaged(text, round % 2 == 0);
  }
  // A good file cut at every byte.
  const std::string good = "1 1 1 .5 .5 .5\n0 0 2 12.5 3.25 0.5 2 2 0 0.0\n3 2 3 1 1 1 0 0 0 5\n";
  for (size_t cut = 0; cut <= good.size(); ++cut) read_damaged(good.substr(0, cut), cut % 2 == 0);
  // Numbers at and beyond every limit, indices anywhere.
  const char* kLines[] = {
      "2147483647 2147483647 2147483647 .5 .5 .5",
      "-2147483648 -2147483648 -2147483648 .5 .5 .5",
      "2147483648 1 1 .5 .5 .5",
      "1 1 1 3.4E38 -3.4E38 3.4E38 0 0 0 3.4E38",
      "1 1 1 1e-45 1e-45 -1e-45 2 2 0 1e-45",
      "0 0 0 .5 .5 .5 2 2 0 0",
      "1 1 1 .5 .5 .5 2147483647 -2147483648 7 0",
      "1 1 1 1.0E+39 .5 .5",
      "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "1 1 1 .5 .5 .5 0 0 0 -3.4E38",
      "1 1 1 'quoted' .5 .5",
      "1 1 1 '' .5 .5",
      "1 1 1 ,,, .5 .5 .5",
  };
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    read_damaged(std::string(line) + "\n", false);
    read_damaged(std::string(line) + "\n", true);
  }
  // Endpoint records with any node number and termination code.
  for (const char* line :
       {"  1 2147483647 1.0 2.0 0.5 1 1 1 1 1 1 1 30 0.0", "  1 -2147483648 1.0 2.0 0.5 1 1 1 1 1 1 1 30 0.0",
        "  1 18 1.0E+38 -1.0E+38 9.0 1 1 1 1 1 1 1 30 0.0", "  1 5 1.0 2.0 0.5 1 1 1 1 1 1 1 2147483647 0.0",
        "  1 5 1.0 2.0 0.5 1 1 1 1 1 1 1 -2147483648 0.0"}) {
    SCOPED_TRACE(line);
    read_damaged(std::string("@ [ VELTRAK (COMPACT) TERMINATED ACTIVE AUTOMATIC\n") + line + "\n", false);
  }
}

}  // namespace
