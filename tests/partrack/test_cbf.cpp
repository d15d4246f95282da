// The composite budget file: built from the recorded transient model and from generated models,
// its exact size, every stored step read back equal to a direct read, reuse by a second run, the
// size question, and the messages for missing, damaged or mismatched files.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/flowdata/cbf.h"
#include "partrack/rundef/flow_data.h"
#include "partrack/rundef/session.h"
#include "tests/support/flow_rig.h"
#include "tests/support/test_support.h"
#include "tools/flowmodel/flow_model.h"

namespace {

namespace fs = std::filesystem;
using partrack::CbfStep;
using partrack::CellFlowSet;

// What a test knows of one flow model: the grid and time table, and the two files they must agree
// with. cbc is opened as the budget file and hds as the head file. No test derives the grid or the
// table from those files, so a wrong value here shows up as a failed read or comparison.
struct Model {
  partrack::GridModel g;
  partrack::TimeStepTable t;
  fs::path cbc, hds;
};

Model recorded_transient() {
  Model m;
  m.g.NCOL = 20;
  m.g.NROW = 20;
  m.g.NLAY = 2;
  m.g.DELR.assign(20, 100.0f);
  m.g.DELC.assign(20, 100.0f);
  // The 3 makes layer 1 a head layer and the 0 leaves layer 2 out, so the composite file stores
  // heads for one layer. That count is the first 1 in the (1 + 1) of the size sum in the test
  // below.
  m.g.LAYCON = {3, 0};
  m.g.IBOUND.assign(800, 1);
  // The stride is NCOL, so this marks column 1 of every row in both layers, 40 cells in all.
  for (size_t a = 0; a < 800; a += 20) m.g.IBOUND[a] = -1;
  m.g.HDRY = -1.0e30f;
  m.t.NPER = 3;
  m.t.PERIODLEN = {1.0f, 100.0f, 100.0f};
  m.t.NSTEP = {1, 4, 4};
  m.t.TSMULT = {1.0f, 1.2f, 1.2f};
  m.t.ISSFLG = {1, 0, 0};
  m.cbc = testsupport::flowcases_dir() / "transient" / "transient.cbc";
  m.hds = testsupport::flowcases_dir() / "transient" / "transient.hds";
  return m;
}

Model recorded_steady() {
  Model m;
  const std::vector<float> w = {200, 200, 200, 200, 150, 100, 75, 50, 40, 30, 25, 25, 20,
                                25,  25,  30,  40,  50,  75,  100, 150, 200, 200, 200, 200};
  m.g.NCOL = 25;
  m.g.NROW = 25;
  m.g.NLAY = 3;
  m.g.DELR = w;
  m.g.DELC = w;
  m.g.LAYCON = {3, 0, 0};
  m.g.IBOUND.assign(25 * 25 * 3, 1);
  for (size_t a = 0; a < m.g.IBOUND.size(); a += 25) m.g.IBOUND[a] = -1;
  // i and j count rows and columns from 1, and 2 * 625 skips the first two layers. The inactive
  // block is therefore the 4 x 4 corner of layer 3; its first cell (22, 22) has index 1250 + 21 *
  // 25 + 21 = 1796.
  for (int i = 22; i <= 25; ++i)
    for (int j = 22; j <= 25; ++j) m.g.IBOUND[static_cast<size_t>(2 * 625 + (i - 1) * 25 + j - 1)] = 0;
  m.t.NPER = 1;
  m.t.PERIODLEN = {1.0f};
  m.t.NSTEP = {1};
  m.t.TSMULT = {1.0f};
  m.t.ISSFLG = {1};
  m.t.STEADY = 1;
  m.cbc = testsupport::flowcases_dir() / "steady_well" / "steady_well.cbc";
  m.hds = testsupport::flowcases_dir() / "steady_well" / "steady_well.hds";
  return m;
}

// A generated model written into `dir`, described as the tracker sees it.
Model generated(const flowmodel::ModelRecipe& s, const fs::path& dir) {
  const flowmodel::Files f = flowmodel::write_model(s, dir.string(), "gen");
  Model m;
  m.g.NCOL = s.ncol;
  m.g.NROW = s.nrow;
  m.g.NLAY = s.nlay;
  m.g.DELR.assign(static_cast<size_t>(s.ncol), static_cast<float>(s.cell_size));
  m.g.DELC.assign(static_cast<size_t>(s.nrow), static_cast<float>(s.cell_size));
  m.g.LAYCON.assign(static_cast<size_t>(s.nlay), 0);
  // Layer 1 is the single head layer whatever NLAY is, which is why the tests pass 1 as the last
  // argument of cbf_size and cbf_block_records.
  m.g.LAYCON[0] = 3;
  m.g.IBOUND = flowmodel::ibound(s);
  m.t.NPER = static_cast<int32_t>(s.periods.size());
  bool steady = true;
  for (const auto& p : s.periods) {
    m.t.PERIODLEN.push_back(static_cast<float>(p.perlen));
    m.t.NSTEP.push_back(p.nstp);
    m.t.TSMULT.push_back(static_cast<float>(p.tsmult));
    m.t.ISSFLG.push_back(p.steady ? 1 : 0);
    steady = steady && p.steady;
  }
  m.t.STEADY = steady ? 1 : 0;
  // A recipe with steady periods only is presented as one period, although the vectors keep an
  // entry for each period. direct_steps loops to NPER and so reads the first period alone.
  if (steady) m.t.NPER = 1;
  m.cbc = f.budget;
  m.hds = f.heads;
  return m;
}

// One run's flow-data set-up: session, flow files on units 50/51, main data file on unit 11.
struct FlowRun {
  // rig must stay declared before s: members are built in declaration order, and s is built from
  // rig.io.
  testsupport::FlowRig rig;
  partrack::Session s;
  partrack::FlowData d;
  CellFlowSet f;

  FlowRun(const Model& m, const std::string& main_data, std::string input = {})
      : rig(std::move(input)), s{rig.io, {}, {}, {}, {}} {
    // EXPECT is used because a GoogleTest ASSERT returns from the function and does not compile in
    // a constructor. A file that fails to open is reported here, and the test then goes on to its
    // own checks.
    EXPECT_TRUE(rig.units.open(50, m.cbc.string(), common::OpenStatus::Old, common::Form::Stream));
    EXPECT_TRUE(rig.units.open(51, m.hds.string(), common::OpenStatus::Old, common::Form::Stream));
    rig.open_text(11, "main.dat", main_data);
    s.registry.slot_unit[6] = -50;  // BUDGET
    s.registry.slot_unit[7] = -51;  // HEAD(BINARY)
    // These two values must equal the ones given to the head reader in direct_steps, or the two
    // sides of a comparison could treat special heads differently.
    d.head.hdry = -1.0e30f;
    d.head.hnoflo = 1.0e30f;
    // Well above the 214,032 bytes of the largest file built through this struct, so the size
    // question appears only in tests that lower the limit.
    d.cbf.maxsiz = 15'000'000;
  }
  // A period and step of 0 name no real step, as both count from 1. Tests that compare f right
  // after a composite file is built or reused pass the reference step they want loaded.
  void hqdata(const Model& m, int32_t mode, const fs::path& cbf, int32_t kper = 0, int32_t kstp = 0) {
    partrack::hqdata(s, d, m.g, m.t, f, mode, cbf.string(), 11, kper, kstp);
  }
  // Mode 1 picks the step by its cumulative number n. Mode 2 ignores n and takes the period and
  // step already set in `step`, so the caller must fill those in first. The first and last stored
  // step numbers are dropped here.
  int32_t readhq(const Model& m, int32_t n, CbfStep& step, int32_t mode = 1) {
    int32_t first = 0, last = 0;
    return partrack::readhq(rig.io, d.cbf, f, m.t, n, mode, step, first, last);
  }
};

// The step read directly from the flow model's files with fresh readers.
std::vector<CellFlowSet> direct_steps(const Model& m) {
  testsupport::FlowRig rig;
  EXPECT_TRUE(rig.units.open(50, m.cbc.string(), common::OpenStatus::Old, common::Form::Stream));
  EXPECT_TRUE(rig.units.open(51, m.hds.string(), common::OpenStatus::Old, common::Form::Stream));
  partrack::BudgetReader br;
  br.unit = 50;
  br.iout = 97;
  partrack::HeadReader hr;
  hr.binary_unit = 51;
  hr.iout = 97;
  hr.hdry = -1.0e30f;
  hr.hnoflo = 1.0e30f;
  std::vector<CellFlowSet> steps;
  // The two readers live across all steps, so the files are read in the order of the time table.
  // The result is indexed by cumulative step number minus 1: for the transient model, period 2
  // step 3 is step 1 + 3 = 4, found at index 3.
  for (int32_t kper = 1; kper <= m.t.NPER; ++kper)
    for (int32_t kstp = 1; kstp <= m.t.NSTEP[static_cast<size_t>(kper - 1)]; ++kstp) {
      CellFlowSet f;
      f.resize(m.g.NCOL, m.g.NROW, m.g.NLAY);
      // Each step starts from the model's own codes in a new set, so a change made to the codes
      // while reading one step cannot carry into the next.
      f.IBOUND = m.g.IBOUND;
      partrack::heads(rig.io, hr, f, m.g.LAYCON, kper, kstp);
      partrack::flows(rig.io, br, f, m.g.DELR, m.g.DELC, kper, kstp, 0, 0, m.t.ISSFLG[static_cast<size_t>(kper - 1)]);
      steps.push_back(std::move(f));
    }
  return steps;
}

// Exact equality is intended: the composite file has to give back the same float values that a
// direct read produces, so a tolerance would hide a conversion on the way through the file.
void expect_same(const CellFlowSet& a, const CellFlowSet& b) {
  EXPECT_EQ(a.HEAD, b.HEAD);
  EXPECT_EQ(a.QX, b.QX);
  EXPECT_EQ(a.QY, b.QY);
  EXPECT_EQ(a.QZ, b.QZ);
  EXPECT_EQ(a.QSS, b.QSS);
  EXPECT_EQ(a.QSTO, b.QSTO);
  EXPECT_EQ(a.IBOUND, b.IBOUND);
}

TEST(CbfRecorded, TransientModelBuildsExactSizeReadsBackEveryStepAndIsReused) {
  GWT_REQUIRE_FLOWCASES();
  const Model m = recorded_transient();
  testsupport::TempDir out;
  const fs::path cbf = out / "transient.cbf";
  const std::vector<CellFlowSet> direct = direct_steps(m);
  ASSERT_EQ(direct.size(), 9u);
  {
    FlowRun r(m, "1 1 3 4\n");
    r.hqdata(m, partrack::kCbfBuild, cbf);
    // A block has 1 + NLAY + NROW * (head layers + 1) + 6 * NROW * NLAY records, here 1 + 2 + 40 +
    // 240 = 283. Nine blocks and record 1 make 2548 records of NCOL + 1 = 21 four-byte words, or
    // 214,032 bytes.
    const int64_t h = 1 + 2 + 20 * (1 + 1) + 6 * 20 * 2;
    EXPECT_EQ(fs::file_size(cbf), static_cast<uintmax_t>((9 * h + 1) * 21 * 4));
    EXPECT_EQ(r.rig.con.out().find("THIS RUN WILL"), std::string::npos);  // below the limit: no question
    // A period of length 100 in four steps growing by 1.2 starts with 100 * 0.2 / (1.2^4 - 1) =
    // 18.6289, and each later step is 1.2 times the one before. The values are rounded to four
    // decimals, hence the tolerance of 1e-3.
    const float len[] = {1.0f, 18.6289f, 22.3547f, 26.8256f, 32.1908f, 18.6289f, 22.3547f, 26.8256f, 32.1908f};
    float elapsed = 0.0f;
    for (int32_t n = 9; n >= 1; --n) {  // any order
      SCOPED_TRACE(n);
      CbfStep step;
      ASSERT_EQ(r.readhq(m, n, step), partrack::kCbfLoaded);
      expect_same(r.f, direct[static_cast<size_t>(n - 1)]);
      EXPECT_NEAR(step.delt, len[n - 1], 1e-3);
      EXPECT_EQ(step.nstp, n == 1 ? 1 : 4);
    }
    for (int32_t n = 1; n <= 9; ++n) {
      CbfStep step;
      r.readhq(m, n, step);
      // Elapsed time runs on over the periods and does not restart: step 6, the first of period 3,
      // ends at 1 + 100 + 18.6289 = 119.6289.
      elapsed += len[n - 1];
      EXPECT_NEAR(step.elapsed, elapsed, 1e-3);
    }
    // Period 3 step 2 is cumulative step 1 + 4 + 2 = 7, so the data must match index 6 even though
    // n is passed as 0.
    CbfStep step{3, 2};
    EXPECT_EQ(r.readhq(m, 0, step, 2), partrack::kCbfLoaded);
    expect_same(r.f, direct[6]);
    CbfStep none;
    EXPECT_EQ(r.readhq(m, 10, none), partrack::kCbfNotPresent);
  }
  {
    // The main data are empty because a reused file brings its own range in record 1; only a
    // transient build reads a step range line.
    FlowRun r(m, "");
    r.hqdata(m, partrack::kCbfReuse, cbf, 2, 3);
    expect_same(r.f, direct[3]);  // the reference step was loaded
    EXPECT_TRUE(r.rig.has_line("FLOW AND HEAD DATA WILL BE READ FROM COMPOSITE BUDGET FILE..."));
    EXPECT_TRUE(r.rig.has_line(std::string(61, '-')));
    for (int32_t n = 1; n <= 9; ++n) {
      CbfStep step;
      ASSERT_EQ(r.readhq(m, n, step), partrack::kCbfLoaded);
      expect_same(r.f, direct[static_cast<size_t>(n - 1)]);
    }
  }
}

TEST(CbfRecorded, RangeBeyondTheLastPeriodIsCutAndEarlierStepsAreNotStored) {
  GWT_REQUIRE_FLOWCASES();
  const Model m = recorded_transient();
  const std::vector<CellFlowSet> direct = direct_steps(m);
  // The range asks for period 2 step 3 up to period 7, but the model ends with period 3 step 4.
  // Cumulative steps 4 to 9 are left, so the file has 6 * 283 + 1 = 1699 records.
  FlowRun r(m, "2 3 7 1\n");
  const fs::path cbf = r.rig.tmp / "part.cbf";
  r.hqdata(m, partrack::kCbfBuild, cbf);
  const int64_t h = 283;
  EXPECT_EQ(fs::file_size(cbf), static_cast<uintmax_t>((6 * h + 1) * 84));  // steps 4 to 9
  CbfStep step;
  // Step 3 is a valid step of the model that lies before the stored range, so it gives a return
  // code and not a stop.
  EXPECT_EQ(r.readhq(m, 3, step), partrack::kCbfNotPresent);
  ASSERT_EQ(r.readhq(m, 4, step), partrack::kCbfLoaded);
  EXPECT_EQ(step.kper, 2);
  EXPECT_EQ(step.kstp, 3);
  expect_same(r.f, direct[3]);
  ASSERT_EQ(r.readhq(m, 9, step), partrack::kCbfLoaded);
  expect_same(r.f, direct[8]);
}

TEST(CbfRecorded, SteadyModelStoresItsSingleStep) {
  GWT_REQUIRE_FLOWCASES();
  const Model m = recorded_steady();
  const std::vector<CellFlowSet> direct = direct_steps(m);
  FlowRun r(m, "");
  const fs::path cbf = r.rig.tmp / "steady.cbf";
  r.hqdata(m, partrack::kCbfBuild, cbf, 1, 1);
  // With 25 rows, 3 layers and one head layer this is 504 records. One block plus record 1 makes
  // 505 records of 26 words, or 52,520 bytes.
  const int64_t h = 1 + 3 + 25 * (1 + 1) + 6 * 25 * 3;
  EXPECT_EQ(fs::file_size(cbf), static_cast<uintmax_t>((h + 1) * 26 * 4));
  expect_same(r.f, direct[0]);
  CbfStep step;
  ASSERT_EQ(r.readhq(m, 1, step), partrack::kCbfLoaded);
  EXPECT_EQ(step.kper, 1);
  EXPECT_EQ(step.delt, 1.0f);
  EXPECT_EQ(step.elapsed, 1.0f);
}

flowmodel::ModelRecipe small_transient() {
  flowmodel::ModelRecipe s;
  s.ncol = 5;
  s.nrow = 3;
  s.nlay = 2;
  s.recharge = 0.001;
  // Gives three cumulative steps: the steady step (1, 1), then (2, 1) and (2, 2) of length 10 / 2
  // = 5 each.
  s.periods = {{1.0, 1, 1.0, true, {}}, {10.0, 2, 1.0, false, {{3, 2, 2, -50.0, 0}}}};
  return s;
}

TEST(Cbf, SizeQuestionContinuesOnOneAndStopsOtherwise) {
  testsupport::TempDir dir;
  const Model m = generated(small_transient(), dir.path());
  // Steps 1 to 3 on 5 columns, 3 rows, 2 layers and one head layer: (3 * 45 + 1) records of 24
  // bytes, 3264 in all. The limit of 100 set below forces the question.
  const int64_t size = partrack::cbf_size(1, 3, 5, 3, 2, 1);
  {
    FlowRun r(m, "1 1 2 2\n", "1\n");
    r.d.cbf.maxsiz = 100;
    r.hqdata(m, partrack::kCbfBuild, r.rig.tmp / "a.cbf");
    EXPECT_EQ(fs::file_size(r.rig.tmp / "a.cbf"), static_cast<uintmax_t>(size));
    std::string expected = "THIS RUN WILL GENERATE A COMPOSITE BUDGET FILE THAT CONTAINS:\n";
    std::string bytes = std::to_string(size);
    // The byte count is right-aligned in ten characters, so 3264 is preceded by six blanks.
    expected += std::string(10 - bytes.size(), ' ') + bytes + " BYTES  (";
    const std::string out = r.rig.con.out();
    const size_t at = out.find(expected);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_TRUE(at == 0 || out[at - 1] == '\n') << out;  // the question's first line starts in column 1
    EXPECT_NE(r.rig.con.out().find(" Kb)\n\n YOU CAN CONTINUE OR STOP NOW.\n SELECT AN OPTION:\n      1 = CONTINUE\n"
                                   "      2 = STOP NOW, DO NOT GENERATE THE FILE\n"),
              std::string::npos)
        << r.rig.con.out();
    // Continuing raises the limit to the computed size. makehq tests the same limit while writing,
    // and would otherwise stop at the first block, which needs 46 * 24 = 1104 bytes.
    EXPECT_EQ(r.d.cbf.maxsiz, size);
  }
  {
    FlowRun r(m, "1 1 2 2\n", "2\n");
    r.d.cbf.maxsiz = 100;
    r.rig.expect_stop([&] { r.hqdata(m, partrack::kCbfBuild, r.rig.tmp / "b.cbf"); },
                      {"RUN STOPPED. COMPOSITE BUDGET FILE SIZE TOO LARGE."});
    EXPECT_NE(r.rig.con.out().find("RUN STOPPED. COMPOSITE BUDGET FILE SIZE TOO LARGE.\n"), std::string::npos);
    // Choosing to stop must leave no file behind.
    EXPECT_FALSE(fs::exists(r.rig.tmp / "b.cbf"));
  }
}

TEST(Cbf, SizeLinesInKilobytesAndMegabytes) {
  struct Case {
    int32_t s2;
    const char* tail;
  };
  // 1 x 1 x 1 grid: H = 1 + 1 + 1*(1+1) + 6 = 10 records of 20 bytes.
  for (const Case& c : {Case{1, "       220 BYTES  (    0.21 Kb)"}, Case{2600, "    520020 BYTES  (    0.50 Mb)"}}) {
    testsupport::FlowRig rig("1\n");
    partrack::Session s{rig.io, {}, {}, {}, {}};
    int64_t limit = 10;
    // The scripted answer 1 means continue, for which cbfsiz returns false.
    EXPECT_FALSE(partrack::cbfsiz(s, 1, c.s2, {3}, 1, 1, 1, limit));
    EXPECT_NE(rig.con.out().find(std::string(c.tail) + "\n"), std::string::npos) << rig.con.out();
  }
}

TEST(Cbf, StepLayoutRoundTripsForNarrowAndWideGrids) {
  for (int32_t ncol : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(ncol);
    testsupport::FlowRig rig;
    partrack::CbfFile cbf;
    cbf.iout = 97;
    cbf.maxsiz = 1 << 30;
    const std::vector<int32_t> laycon = {0, 3, 3};
    partrack::cbf_layout(rig.io, cbf, ncol, 2, 3, laycon);
    // A record is never shorter than five words: 1 to 4 columns all give 20 bytes, while 7 columns
    // give 32.
    EXPECT_EQ(cbf.record_length, std::max(ncol + 1, 5) * 4);
    ASSERT_TRUE(rig.units.open(cbf.unit, (rig.tmp / "x.cbf").string(), common::OpenStatus::New, common::Form::Direct,
                               cbf.record_length));
    CellFlowSet a;
    a.resize(ncol, 2, 3);
    // Every float gets its own value across all six arrays, so a row written to the wrong place or
    // array cannot pass unnoticed.
    float v = 1.0f;
    for (auto* arr : {&a.HEAD, &a.QX, &a.QY, &a.QZ, &a.QSS, &a.QSTO})
      for (float& x : *arr) x = v++;
    for (size_t c = 0; c < a.IBOUND.size(); ++c) a.IBOUND[c] = static_cast<int32_t>(c) * 1000 - 3;
    CellFlowSet b = a;
    // The second step differs from the first in this one value, enough to show which of the two
    // blocks was read back.
    b.QX[0] = -7.0f;
    partrack::makehq(rig.io, cbf, a, CbfStep{1, 1, 2.5f, 2.5f, 2});
    partrack::makehq(rig.io, cbf, b, CbfStep{1, 2, 3.5f, 6.0f, 2});
    partrack::write_cbf_record1(rig.io, cbf);
    EXPECT_EQ(fs::file_size(rig.tmp / "x.cbf"),
              static_cast<uintmax_t>(partrack::cbf_size(1, 2, ncol, 2, 3, 2)));
    // The table has to agree with the headers written above: a length of 6 in two steps growing by
    // 1.4 gives 2.5 and 3.5.
    partrack::TimeStepTable t;
    t.NPER = 1;
    t.PERIODLEN = {6.0f};
    t.NSTEP = {2};
    t.TSMULT = {1.4f};
    t.ISSFLG = {0};
    CellFlowSet r;
    r.resize(ncol, 2, 3);
    CbfStep step;
    int32_t first = 0, last = 0;
    ASSERT_EQ(partrack::readhq(rig.io, cbf, r, t, 2, 1, step, first, last), partrack::kCbfLoaded);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(step.kstp, 2);
    EXPECT_EQ(step.delt, 3.5f);
    EXPECT_EQ(step.elapsed, 6.0f);
    CellFlowSet expected = b;
    std::fill(expected.HEAD.begin(), expected.HEAD.begin() + 2 * ncol, 0.0f);  // layer 1 heads are not stored
    expect_same(r, expected);
  }
}

TEST(Cbf, SizeLimitOfMakehqStops) {
  testsupport::FlowRig rig;
  partrack::CbfFile cbf;
  cbf.iout = 97;
  partrack::cbf_layout(rig.io, cbf, 4, 1, 1, {0});
  // The first block ends at exactly 200 bytes and is accepted, so the limit itself is allowed. The
  // second would need 1 + 2 * 9 = 19 records, or 380 bytes, and stops the run.
  cbf.maxsiz = 200;  // one block needs (1 + 9) records of 20 bytes
  ASSERT_TRUE(rig.units.open(cbf.unit, (rig.tmp / "x.cbf").string(), common::OpenStatus::New, common::Form::Direct,
                             cbf.record_length));
  CellFlowSet f;
  f.resize(4, 1, 1);
  partrack::makehq(rig.io, cbf, f, CbfStep{1, 1, 1.0f, 1.0f, 2});
  const std::vector<std::string> lines = {" COMPOSITE BUDGET FILE WILL EXCEED SIZE LIMIT OF        200 BYTES.",
                                          " SPECIFY A LARGER VALUE FOR <MAXSIZ> IN THE MAIN DATA FILE,",
                                          " OR, INCREASE DEFAULT VALUE OF <MAXSIZ> IN MAIN PROGRAM"};
  rig.expect_stop([&] { partrack::makehq(rig.io, cbf, f, CbfStep{1, 2, 1.0f, 2.0f, 2}); }, lines);
  for (const std::string& l : lines) EXPECT_NE(rig.con.out().find(l + "\n"), std::string::npos);
  // The stop must also close the composite file's unit.
  EXPECT_FALSE(rig.units.is_open(cbf.unit));
}

// Faulty set-ups and damaged composite budget files.
TEST(Cbf, MissingDamagedAndMismatchedFilesStopWithTheirMessage) {
  testsupport::TempDir dir;
  const Model m = generated(small_transient(), dir.path());
  const fs::path good = dir / "good.cbf";
  {
    FlowRun r(m, "1 1 2 2\n");
    r.hqdata(m, partrack::kCbfBuild, good);
  }
  const std::string bytes = testsupport::read_file(good);
  const int64_t rec = 24, h = partrack::cbf_block_records(3, 2, 1);
  // Applies one edit to a copy of the good file and saves it under its own name, so the damages do
  // not add up.
  auto variant = [&](const char* name, auto edit) {
    std::string b = bytes;
    edit(b);
    testsupport::write_file(dir / name, b);
    return dir / name;
  };
  auto put = [](std::string& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  struct Case {
    const char* what;
    fs::path file;
    int32_t mode, kper, kstp;
    std::vector<std::string> lines;
  };
  // With h = 45 and rec = 24 the good file has 136 records, 3264 bytes. Record 1 holds the step
  // count at byte 0 and the head layer count at byte 4. The first block header is at byte 24,
  // period first; the second is at byte 46 * 24 = 1104, and its second word is the time step.
  // Dropping one block leaves 2184 bytes against a need of 135 * 24 + 20 = 3260, as the last
  // record counts for 20 bytes only.
  const Case cases[] = {
      {"reused file missing", dir / "none.cbf", partrack::kCbfReuse, 0, 0,
       {"ERROR OPENING COMPOSITE BUDGET FILE.", "   FILE DOES NOT EXIST. STOP."}},
      {"new file cannot be made", dir / "no" / "such" / "dir.cbf", partrack::kCbfBuild, 0, 0,
       {"ERROR OPENING COMPOSITE BUDGET FILE."}},
      {"reference step not stored", good, partrack::kCbfReuse, 3, 1, {"ERROR COMPUTING TIME STEP NUMBER IN ROUTINE <GETSTP>. STOP."}},
      {"stored header differs from the request",
       variant("swapped.cbf", [&](std::string& b) { put(b, static_cast<size_t>((h + 1) * rec + 4), 2); }),
       partrack::kCbfReuse, 2, 1, {"TIME STEP INCONSISTENCY IN COMPOSITE BUDGET FILE. STOP."}},
      {"file shorter than record 1 says",
       variant("short.cbf", [&](std::string& b) { b.resize(b.size() - static_cast<size_t>(h * rec)); }),
       partrack::kCbfReuse, 0, 0,
       {" COMPOSITE BUDGET FILE HOLDS " + std::to_string(bytes.size() - static_cast<size_t>(h * rec)) +
            " BYTES; ITS RECORD 1 GIVES 3 TIME STEPS, WHICH NEED " + std::to_string((3 * h) * rec + 20),
        "ERROR READING COMPOSITE BUDGET FILE. STOP."}},
      {"absurd step count", variant("count.cbf", [&](std::string& b) { put(b, 0, 2000000000); }), partrack::kCbfReuse,
       0, 0, {"ERROR READING COMPOSITE BUDGET FILE. STOP."}},
      {"other head layer count", variant("nhl.cbf", [&](std::string& b) { put(b, 4, 2); }), partrack::kCbfReuse, 0, 0,
       {" COMPOSITE BUDGET FILE RECORD 1 GIVES 3 TIME STEPS AND 2 HEAD LAYERS; THIS MODEL HAS 1 HEAD LAYERS",
        "ERROR READING COMPOSITE BUDGET FILE. STOP."}},
      {"header outside the stress periods", variant("kper.cbf", [&](std::string& b) { put(b, static_cast<size_t>(rec), 9); }),
       partrack::kCbfReuse, 0, 0,
       {" COMPOSITE BUDGET FILE STEP HEADER NAMES STRESS PERIOD 9, TIME STEP 1, WHICH THE FLOW MODEL DOES NOT HAVE"}},
      {"empty file", variant("empty.cbf", [&](std::string& b) { b.clear(); }), partrack::kCbfReuse, 0, 0,
       {"ERROR READING COMPOSITE BUDGET FILE. STOP."}},
      {"range that stores nothing", good, partrack::kCbfBuild, 0, 0,
       {" INVALID TIME STEP RANGE FOR THE COMPOSITE BUDGET FILE: PERIOD 2 STEP 1 TO PERIOD 1 STEP 1. STOP."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the last case builds over the good file, and it gets a range that runs backwards, from
    // (2, 1) to (1, 1). Reuse cases do not depend on this line.
    FlowRun r(m, c.file == good && c.mode == partrack::kCbfBuild ? "2 1 1 1\n" : "1 1 2 2\n");
    r.rig.expect_stop([&] { r.hqdata(m, c.mode, c.file, c.kper, c.kstp); }, c.lines);
  }
}

TEST(Cbf, NotPresentReferenceStepStops) {
  testsupport::TempDir dir;
  const Model m = generated(small_transient(), dir.path());
  // Step (1, 1) is in the time table, so its number can be computed, but the stored range starts
  // at (2, 1). This is a different stop from the one for a step the table does not have.
  FlowRun r(m, "2 1 2 2\n");
  r.rig.expect_stop([&] { r.hqdata(m, partrack::kCbfBuild, dir / "x.cbf", 1, 1); },
                    {"TIME STEP NOT PRESENT IN COMPOSITE BUDGET FILE. STOP."});
}

TEST(Cbf, SteadyRunsReadStepOneDirectlyOrStoreIt) {
  testsupport::TempDir dir;
  flowmodel::ModelRecipe s = small_transient();
  s.periods = {{1.0, 1, 1.0, true, {{3, 2, 2, -50.0, 0}}}};
  const Model m = generated(s, dir.path());
  const std::vector<CellFlowSet> direct = direct_steps(m);
  {
    FlowRun r(m, "");
    // Without a composite file a steady run loads its step during set-up, even though no reference
    // step is passed.
    r.hqdata(m, partrack::kCbfNone, "");
    expect_same(r.f, direct[0]);
  }
  {
    FlowRun r(m, "");  // no step-range line in a steady-state run
    r.hqdata(m, partrack::kCbfBuild, dir / "s.cbf", 1, 1);
    expect_same(r.f, direct[0]);
    EXPECT_EQ(fs::file_size(dir / "s.cbf"), static_cast<uintmax_t>(partrack::cbf_size(1, 1, 5, 3, 2, 1)));
  }
}

}  // namespace

namespace {

// A device that takes no data: the write of a block larger than the file buffer fails at once.
TEST(Cbf, WriteErrorNamesTheRecordCounts) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  testsupport::FlowRig rig;
  partrack::CbfFile cbf;
  cbf.iout = 97;
  // Large enough that the size limit cannot stop the run before the write is tried.
  cbf.maxsiz = int64_t{1} << 40;
  partrack::cbf_layout(rig.io, cbf, 100, 100, 5, {3, 0, 0, 0, 0});
  // The block without its header is 3205 records of 404 bytes, 1,294,820 in all. It must exceed 1
  // << 20, or the data could wait in the buffer and the error would come later than the makehq
  // call.
  ASSERT_GT((cbf.h - 1) * cbf.record_length, 1 << 20);
  ASSERT_TRUE(rig.units.open(cbf.unit, "/dev/full", common::OpenStatus::New, common::Form::Direct, cbf.record_length));
  CellFlowSet f;
  f.resize(100, 100, 5);
  // The block starts at record 2 and should end at 1 + 3206 = 3207. The blanks fit a four-digit
  // number in a ten-character field, so a grid with another digit count needs other padding.
  const std::string nrec = "         2    NCHECK=      " + std::to_string(1 + cbf.h);
  rig.expect_stop([&] { partrack::makehq(rig.io, cbf, f, CbfStep{1, 1, 1.0f, 1.0f, 1}); },
                  {"ERROR IN WRITING COMPOSITE BUDGET FILE. STOP.", " NREC=" + nrec});
}

}  // namespace

namespace {

// Composite budget files damaged at random places: reading every step either works or stops with a
// message, never out of bounds.
TEST(CbfDamaged, RandomlyDamagedFilesLoadOrStop) {
  testsupport::TempDir dir;
  const Model m = generated(small_transient(), dir.path());
  const fs::path good = dir / "good.cbf";
  {
    FlowRun r(m, "1 1 2 2\n");
    r.hqdata(m, partrack::kCbfBuild, good);
  }
  const std::string bytes = testsupport::read_file(good);
  // A fixed seed lets a failing variant come back when the test is run again.
  uint32_t seed = 777;
  auto next = [&] {
    // Unsigned arithmetic wraps at 2^32 by definition. The low eight bits are dropped because they
    // repeat after short cycles in a generator of this kind.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int variant = 0; variant < 200; ++variant) {
    std::string b = bytes;
    const size_t at = next() % b.size();
    // About half the variants are cut off at a random byte, possibly byte 0, which leaves an empty
    // file. The others get one aligned four-byte word replaced.
    if (next() % 2 == 0) {
      b.resize(at);
    } else {
      // The new word is a small number from -32 to 63, which can pass for a plausible count or
      // index, or one at or just below the largest int32_t, which tests the size arithmetic for
      // overflow.
      const int32_t v = static_cast<int32_t>(next() % 3 == 0 ? 0x7fffffff : next() % 64) - (next() % 2 ? 32 : 0);
      std::memcpy(&b[at - at % 4], &v, std::min<size_t>(4, b.size() - (at - at % 4)));
    }
    testsupport::write_file(dir / "bad.cbf", b);
    FlowRun r(m, "");
    // Loading, a step that is not present and a stop with a nonzero code are all accepted. Any
    // other exception leaves the test body and fails it.
    try {
      r.hqdata(m, partrack::kCbfReuse, dir / "bad.cbf");
      for (int32_t n = 1; n <= 3; ++n) {
        CbfStep step;
        r.readhq(m, n, step);
      }
    } catch (const common::RunStopped& e) {
      EXPECT_NE(e.exit_code, 0);
    }
  }
}

}  // namespace
