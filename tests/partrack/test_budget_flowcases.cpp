// The budget and head readers on the two recorded flow-model runs: every active variable-head cell
// balances, the sink cells are marked, the IFACE well goes onto its face, and heads are read.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/console.h"
#include "common/io.h"
#include "partrack/flowdata/budget.h"
#include "partrack/flowdata/heads.h"
#include "tests/support/flow_rig.h"
#include "tests/support/test_support.h"

namespace {

using partrack::CellFlowSet;
namespace fs = std::filesystem;

struct Model {
  int32_t ncol, nrow, nlay;
  std::vector<float> delr, delc;
  std::vector<int32_t> ibound;  // as the main data file gives it (normalized)
  std::vector<int32_t> laycon;
};

Model steady_well() {
  const std::vector<float> w = {200, 200, 200, 200, 150, 100, 75, 50, 40, 30, 25, 25, 20,
                                25,  25,  30,  40,  50,  75,  100, 150, 200, 200, 200, 200};
  Model m{25, 25, 3, w, w, {}, {3, 0, 0}};
  m.ibound.assign(25 * 25 * 3, 1);
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 25; ++i) m.ibound[static_cast<size_t>((k - 1) * 625 + (i - 1) * 25)] = -1;
  for (int i = 22; i <= 25; ++i)
    for (int j = 22; j <= 25; ++j) m.ibound[static_cast<size_t>(2 * 625 + (i - 1) * 25 + j - 1)] = 0;
  return m;
}

Model transient() {
  Model m{20, 20, 2, std::vector<float>(20, 100.0f), std::vector<float>(20, 100.0f), {}, {3, 0}};
  m.ibound.assign(20 * 20 * 2, 1);
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 20; ++i) m.ibound[static_cast<size_t>((k - 1) * 400 + (i - 1) * 20)] = -1;
  return m;
}

// Runs the readers on one recorded model: budget on unit 50, heads on unit 51, listing on 97.
struct Reader {
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  common::Io io{con, units};
  partrack::BudgetReader budget;
  partrack::HeadReader head;
  CellFlowSet f;
  testsupport::TempDir tmp;

  Reader(const Model& m, const fs::path& cbc, const fs::path& hds) {
    EXPECT_TRUE(units.open(50, cbc.string(), common::OpenStatus::Old, common::Form::Stream));
    EXPECT_TRUE(units.open(51, hds.string(), common::OpenStatus::Old, common::Form::Stream));
    EXPECT_TRUE(units.open(97, (tmp / "summary.pth").string(), common::OpenStatus::New, common::Form::Text));
    budget.unit = 50;
    budget.iout = 97;
    head.binary_unit = 51;
    head.iout = 97;
    head.hdry = -1.0e30f;
    head.hnoflo = 1.0e30f;
    f.resize(m.ncol, m.nrow, m.nlay);
  }
  void step(const Model& m, int32_t kper, int32_t kstp, int32_t steady) {
    f.IBOUND = m.ibound;
    partrack::heads(io, head, f, m.laycon, kper, kstp);
    partrack::flows(io, budget, f, m.delr, m.delc, kper, kstp, 0, 0, steady);
  }
  std::string listing() {
    units.flush_all();
    return testsupport::read_file(tmp / "summary.pth");
  }
};

// Inflow = outflow within 1e-4 of the throughflow for every active variable-head cell.
void expect_balanced(const Model& m, const CellFlowSet& f, const std::string& where) {
  int checked = 0;
  for (int32_t k = 1; k <= m.nlay; ++k)
    for (int32_t i = 1; i <= m.nrow; ++i)
      for (int32_t j = 1; j <= m.ncol; ++j) {
        if (m.ibound[f.cell(j, i, k)] <= 0) continue;
        const float terms[] = {f.QX[f.qx(j, i, k)],      -f.QX[f.qx(j + 1, i, k)], f.QY[f.qy(j, i + 1, k)],
                               -f.QY[f.qy(j, i, k)],     f.QZ[f.qz(j, i, k + 1)],  -f.QZ[f.qz(j, i, k)],
                               f.QSS[f.cell(j, i, k)], f.QSTO[f.cell(j, i, k)]};
        double in = 0, out = 0;
        for (float t : terms) (t > 0 ? in : out) += t;
        const double through = std::max(in, -out);
        ASSERT_LE(std::fabs(in + out), 1.0e-4 * through + 1.0e-12)
            << where << " cell (" << j << "," << i << "," << k << ") in " << in << " out " << out;
        ++checked;
      }
  EXPECT_GT(checked, 0);
}

TEST(BudgetFlowcases, SteadyWellBalancesMarksSinksAndPutsTheIfaceWellOnItsFace) {
  GWT_REQUIRE_FLOWCASES();
  const fs::path dir = testsupport::flowcases_dir() / "steady_well";
  const Model m = steady_well();
  Reader r(m, dir / "steady_well.cbc", dir / "steady_well.hds");
  r.step(m, 1, 1, 1);
  expect_balanced(m, r.f, "steady_well");

  auto ib = [&](int j, int i, int k) { return r.f.IBOUND[r.f.cell(j, i, k)]; };
  // Drains (layer 1, row 5, columns 8-14), river (column 25 of layer 1) and the pumping well.
  for (int j = 8; j <= 14; ++j) EXPECT_EQ(ib(j, 5, 1), 1000) << "drain column " << j;
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(ib(25, i, 1), 1000) << "river row " << i;
  EXPECT_EQ(ib(13, 13, 2), 1000);
  // The injection well on the east edge with IFACE 2 is a flow through its right face.
  EXPECT_EQ(ib(25, 20, 3), 1);
  EXPECT_FLOAT_EQ(r.f.QX[r.f.qx(26, 20, 3)], -250.0f);
  EXPECT_FLOAT_EQ(r.f.QSS[r.f.cell(25, 20, 3)], 0.0f);
  // No other active cell is marked; inactive cells stay inactive.
  int marked = 0;
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 25; ++i)
      for (int j = 2; j <= 25; ++j) {
        if (ib(j, i, k) == 1000) ++marked;
        if (m.ibound[r.f.cell(j, i, k)] == 0) {
          EXPECT_EQ(ib(j, i, k), 0);
        }
      }
  EXPECT_EQ(marked, 7 + 25 + 1);
  // Constant-head cells: QSS is their flow; those with outflow (or none) are marked.
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 25; ++i) {
      const float q = r.f.QSS[r.f.cell(1, i, k)];
      EXPECT_EQ(ib(1, i, k), q <= 0.0f ? -1000 : -1) << i << "," << k;
    }
  // Heads of layer 1 (the only layer with a non-zero LAYCON) are read; the others stay 0.
  EXPECT_FLOAT_EQ(r.f.HEAD[r.f.cell(1, 1, 1)], 92.0f);
  EXPECT_FLOAT_EQ(r.f.HEAD[r.f.cell(1, 1, 2)], 0.0f);
  const std::string listing = r.listing();
  EXPECT_NE(listing.find(" HEADS WERE READ FOR LAYER   1, STRESS PERIOD   1 TIME STEP    1\n"), std::string::npos);
  EXPECT_NE(listing.find(" READING FLOW PACKAGE BUDGET DATA FOR STRESS PERIOD    1 , TIME STEP    1 ...\n"),
            std::string::npos);
  EXPECT_EQ(listing.find("IS NOT A BOUNDARY FACE"), std::string::npos);
}

TEST(BudgetFlowcases, TransientBalancesEveryStepAndMarksTheWellInPeriodsTwoAndThree) {
  GWT_REQUIRE_FLOWCASES();
  const fs::path dir = testsupport::flowcases_dir() / "transient";
  const Model m = transient();
  Reader r(m, dir / "transient.cbc", dir / "transient.hds");
  const int nstep[] = {1, 4, 4};
  int steps = 0;
  for (int kper = 1; kper <= 3; ++kper)
    for (int kstp = 1; kstp <= nstep[kper - 1]; ++kstp) {
      SCOPED_TRACE("period " + std::to_string(kper) + " step " + std::to_string(kstp));
      r.step(m, kper, kstp, kper == 1 ? 1 : 0);
      expect_balanced(m, r.f, "transient");
      const int32_t well = r.f.IBOUND[r.f.cell(11, 10, 2)];
      EXPECT_EQ(well, kper == 1 ? 1 : 1000);
      if (kper == 1) {
        for (float q : r.f.QSTO) EXPECT_EQ(q, 0.0f);
      } else {
        EXPECT_NE(r.f.QSTO[r.f.cell(11, 10, 2)], 0.0f);
      }
      EXPECT_FLOAT_EQ(r.f.HEAD[r.f.cell(1, 5, 1)], 50.0f);
      ++steps;
    }
  EXPECT_EQ(steps, 9);
}

// The steady model's budget file cut at every offset inside a term header: a damaged file, so the
// run stops naming the file and the header's byte offset. Cut exactly at the start of a term that
// follows the face terms (or not cut), the file ends cleanly and the step is read.
TEST(BudgetFlowcases, SteadyWellCutInsideATermHeaderStopsAndAtAHeaderBoundaryEnds) {
  GWT_REQUIRE_FLOWCASES();
  const Model m = steady_well();
  const std::string whole = testsupport::read_file(testsupport::flowcases_dir() / "steady_well" / "steady_well.cbc");
  // Each header holds its 16-character term name 8 bytes after its start.
  const char* const names[] = {"   CONSTANT HEAD", "FLOW RIGHT FACE ", "FLOW FRONT FACE ", "FLOW LOWER FACE ",
                               "           WELLS", "          DRAINS", "   RIVER LEAKAGE", "        RECHARGE"};
  std::vector<size_t> starts;
  for (const char* name : names) {
    const size_t at = whole.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    starts.push_back(at - 8);
  }
  ASSERT_EQ(starts[0], 0u);

  // Reads the step from the first `start + got` bytes of the file: a clean read when `got` is 0,
  // otherwise the stop for a header cut `got` bytes after its start.
  auto read_cut = [&](size_t start, size_t got) {
    testsupport::FlowRig rig;
    const size_t bytes = start + got;
    rig.open_bytes(50, "cut.cbc", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(bytes)));
    partrack::BudgetReader r;
    r.unit = 50;
    r.iout = 97;
    CellFlowSet f;
    f.resize(m.ncol, m.nrow, m.nlay);
    f.IBOUND = m.ibound;
    auto step = [&] { partrack::flows(rig.io, r, f, m.delr, m.delc, 1, 1, 0, 0, 1); };
    if (got == 0) {
      EXPECT_NO_THROW(step()) << rig.listing();
      return;
    }
    rig.expect_stop(step, {" UNIT  50: END OF FILE INSIDE A TERM HEADER OF AQUIVEX BUDGET FILE " +
                               (rig.tmp / "cut.cbc").string() + ", AT BYTE OFFSET " + std::to_string(start) + " (" +
                               std::to_string(got) + " OF 36 BYTES).",
                           "BUDGET DATA INCOMPLETE. STOP"});
  };
  for (size_t t = 4; t < starts.size(); ++t) {
    SCOPED_TRACE("cut before term " + std::to_string(t + 1));
    read_cut(starts[t], 0);
  }
  read_cut(whole.size(), 0);
  for (size_t start : starts)
    for (size_t got = 1; got < 36; ++got) {
      SCOPED_TRACE("cut " + std::to_string(got) + " bytes into the header at " + std::to_string(start));
      read_cut(start, got);
    }
}

}  // namespace
