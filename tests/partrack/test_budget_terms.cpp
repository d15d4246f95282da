// The budget reader on generated models (every form, steady and transient) and on small fixtures:
// face terms, IFACE faces, the top-face options, the IBOUND marks, and every message.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/flowdata/budget.h"
#include "tests/support/flow_rig.h"
#include "tools/flowmodel/flow_model.h"

namespace {

using partrack::CellFlowSet;
using testsupport::BudgetBytes;
using testsupport::FlowRig;

// The expected messages below spell this unit out as literal text (" UNIT  50:", "UNIT 50."), so a
// change of this number must be carried into those strings as well.
constexpr int kUnit = 50;

// Reads one step of a fixture budget file.
struct Budget {
  // The rig, the reader and the flow arrays live as long as the fixture, so a second read()
  // carries on in the same file with the reader state the first one left.
  FlowRig rig;
  partrack::BudgetReader r;
  CellFlowSet f;
  std::vector<float> delr, delc;

  // The file content is taken from `b` here, so terms appended to `b` later do not reach this
  // fixture. Every cell starts as active with variable head, and all columns and rows are 10 wide.
  // A test that needs constant-head or inactive cells, or other widths, overwrites `f.IBOUND`,
  // `delr` or `delc` before it calls read().
  Budget(int32_t nc, int32_t nr, int32_t nl, const BudgetBytes& b) {
    rig.open_bytes(kUnit, "model.cbc", b.bytes());
    r.unit = kUnit;
    r.iout = 97;
    f.resize(nc, nr, nl);
    std::fill(f.IBOUND.begin(), f.IBOUND.end(), 1);
    delr.assign(static_cast<size_t>(nc), 10.0f);
    delc.assign(static_cast<size_t>(nr), 10.0f);
  }
  // IBOUND is not restored between calls, so marks from one step are still there in the next. The
  // default `steady = 1` suits files without a STORAGE term; the one fixture that has such a term
  // passes 0.
  void read(int32_t kper = 1, int32_t kstp = 1, int32_t irchtp = 0, int32_t ievttp = 0, int32_t steady = 1) {
    partrack::flows(rig.io, r, f, delr, delc, kper, kstp, irchtp, ievttp, steady);
  }
  // Reads period 1, step 1 with both top-face options off and hands the listed lines to the rig as
  // the messages the stop must give.
  void expect_stop(const std::vector<std::string>& lines, int32_t steady = 1) {
    rig.expect_stop([&] { read(1, 1, 0, 0, steady); }, lines);
  }
};

std::vector<float> zeros(size_t n) { return std::vector<float>(n, 0.0f); }

// The face terms of a 2 x 2 x 1 grid, full form, for step (kper, kstp).
void faces(BudgetBytes& b, int32_t kper = 1, int32_t kstp = 1) {
  // The builder takes the step before the period, the reverse of this helper's own parameters.
  // There is no lower-face term because the grid has one layer. Values run along the columns
  // first, so the right-face list {1, 0, 2, 0} becomes QX = {0, 1, 0, 0, 2, 0}: each row has three
  // faces, and the outer ones stay 0. The front-face list becomes QY = {0, 0, -3, -4, 0, 0}.
  b.full(kstp, kper, "   CONSTANT HEAD", 2, 2, 1, zeros(4))
      .full(kstp, kper, "FLOW RIGHT FACE ", 2, 2, 1, {1, 0, 2, 0})
      .full(kstp, kper, "FLOW FRONT FACE ", 2, 2, 1, {3, 4, 0, 0});
}

// `ib` is the IBOUND the step started from, passed separately because the reader writes its marks
// into `f.IBOUND`.
void expect_balanced(const std::vector<int32_t>& ib, const CellFlowSet& f, const std::string& where) {
  for (int32_t k = 1; k <= f.NLAY; ++k)
    for (int32_t i = 1; i <= f.NROW; ++i)
      for (int32_t j = 1; j <= f.NCOL; ++j) {
        // Inactive (0) and constant-head (negative) cells are left out; the balance is asked of
        // variable-head cells alone.
        if (ib[f.cell(j, i, k)] <= 0) continue;
        // Each term is signed so that a positive value enters the cell. QX is positive toward
        // higher columns, so the right face is negated. QY is positive toward lower row numbers
        // and QZ toward the upper layer, so there the faces with the higher index, i + 1 and k +
        // 1, count as they are and the other two are negated.
        const float t[] = {f.QX[f.qx(j, i, k)],  -f.QX[f.qx(j + 1, i, k)], f.QY[f.qy(j, i + 1, k)],
                           -f.QY[f.qy(j, i, k)], f.QZ[f.qz(j, i, k + 1)],  -f.QZ[f.qz(j, i, k)],
                           f.QSS[f.cell(j, i, k)], f.QSTO[f.cell(j, i, k)]};
        double in = 0, out = 0;
        // `in` gathers the positive terms and `out` the negative ones, so `in + out` is the
        // imbalance. The limit scales with the larger of the two, and the small absolute part lets
        // a cell without any flow pass.
        for (float x : t) (x > 0 ? in : out) += x;
        ASSERT_LE(std::fabs(in + out), 1.0e-4 * std::max(in, -out) + 1.0e-9)
            << where << " (" << j << "," << i << "," << k << ")";
      }
}

TEST(BudgetGenerated, EveryFormBalancesAndTheIfaceWellGoesOntoItsFace) {
  // The same model is written in both file forms and held to the same balance. The forms differ
  // only in where the flow of the edge well must end up.
  for (bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "full");
    flowmodel::ModelRecipe s;
    s.ncol = 6;
    s.nrow = 5;
    s.nlay = 3;
    s.recharge = 0.001;
    s.ghb = true;
    s.compact = compact;
    s.inactive = {{{6, 5, 3}}};
    // Wells are given as column, row, layer, rate and IFACE. The pump has IFACE 0 and sits inside
    // the grid; the other injects 80 at column 6, the last one, with IFACE 2.
    const flowmodel::Well pump{3, 3, 2, -300.0, 0}, edge{6, 2, 3, 80.0, 2};
    // Period 1 is one steady step without wells, and period 2 is three transient steps with both.
    // The pump's cell must therefore be unmarked in the first period and marked in the second.
    s.periods = {{1.0, 1, 1.0, true, {}}, {50.0, 3, 1.5, false, {pump, edge}}};
    FlowRig rig;
    const auto files = flowmodel::write_model(s, rig.tmp.path().string(), "gen");
    ASSERT_TRUE(rig.units.open(kUnit, files.budget, common::OpenStatus::Old, common::Form::Stream));
    partrack::BudgetReader r;
    r.unit = kUnit;
    r.iout = 97;
    CellFlowSet f;
    f.resize(6, 5, 3);
    const std::vector<int32_t> ib = flowmodel::ibound(s);
    const std::vector<float> w(6, 100.0f), d(5, 100.0f);
    const int32_t nstp[] = {1, 3};
    // The steps are read in file order with one reader, which keeps its place in the file from
    // call to call.
    for (int32_t kper = 1; kper <= 2; ++kper)
      for (int32_t kstp = 1; kstp <= nstp[kper - 1]; ++kstp) {
        // The marks overwrite IBOUND values, so each step has to start from the model's own array
        // again. Otherwise a mark from an earlier step could satisfy the check for a later one.
        f.IBOUND = ib;
        partrack::flows(rig.io, r, f, w, d, kper, kstp, 0, 0, kper == 1 ? 1 : 0);
        expect_balanced(ib, f, "period " + std::to_string(kper) + " step " + std::to_string(kstp));
        if (kper == 2) {
          EXPECT_EQ(f.IBOUND[f.cell(3, 3, 2)], 1000);
          // Inflow through the right face runs toward lower columns, hence -80 on face 7, the
          // outer face of column 6.
          EXPECT_NE(f.QSTO[f.cell(3, 3, 2)], 0.0f);
          // Compact form: the IFACE 2 well on the east edge is a right-face flow; full form: QSS.
          EXPECT_FLOAT_EQ(f.QX[f.qx(7, 2, 3)], compact ? -80.0f : 0.0f);
          EXPECT_FLOAT_EQ(f.QSS[f.cell(6, 2, 3)], compact ? 0.0f : 80.0f);
        } else {
          EXPECT_EQ(f.IBOUND[f.cell(3, 3, 2)], 1);
        }
      }
  }
}

// With a single column and a single layer there are no inner faces in those directions, so the
// file goes straight from the constant-head term to the front-face term and the reader must accept
// that.
TEST(BudgetTerms, OneColumnOneLayerGridNeedsNoRightOrLowerFaceTerm) {
  BudgetBytes b;
  b.full(1, 1, "   CONSTANT HEAD", 1, 2, 1, {5.0f, 0.0f}).full(1, 1, "FLOW FRONT FACE ", 1, 2, 1, {5.0f, 0.0f});
  Budget t(1, 2, 1, b);
  t.f.IBOUND = {-1, 1};
  t.read();
  for (float q : t.f.QX) EXPECT_EQ(q, 0.0f);
  for (float q : t.f.QZ) EXPECT_EQ(q, 0.0f);
  // Three faces for two rows: the flow of 5 toward row 2 lies on the middle face, and it is
  // negative because QY points toward lower row numbers.
  EXPECT_EQ(t.f.QY, (std::vector<float>{0.0f, -5.0f, 0.0f}));
  for (float q : t.f.QSTO) EXPECT_EQ(q, 0.0f);
  // Constant-head cell with an inflowing (positive) flow: not marked.
  EXPECT_EQ(t.f.IBOUND[0], -1);
  EXPECT_FLOAT_EQ(t.f.QSS[0], 5.0f);
}

// The grid has one row, so here the front-face term is the one left out. STORAGE comes first in
// the file and the step is read with steady = 0.
TEST(BudgetTerms, FaceTermsSetQxQyQzWithTheirSigns) {
  BudgetBytes b;
  b.full(1, 1, "         STORAGE", 2, 1, 2, {0.5f, 0, 0, 0})
      .full(1, 1, "   CONSTANT HEAD", 2, 1, 2, {0, 0, 0, 0})
      .full(1, 1, "FLOW RIGHT FACE ", 2, 1, 2, {1, 0, 2, 0})
      .full(1, 1, "FLOW LOWER FACE ", 2, 1, 2, {3, 4, 0, 0});
  Budget t(2, 1, 2, b);
  t.read(1, 1, 0, 0, 0);
  // Two layers of three faces each: {0, 1, 0} for layer 1 and {0, 2, 0} for layer 2.
  EXPECT_EQ(t.f.QX, (std::vector<float>{0, 1, 0, 0, 2, 0}));
  // Two cells at each of three levels: the top of layer 1, the face between the layers, and the
  // bottom of layer 2. Downward flows of 3 and 4 come out negative.
  EXPECT_EQ(t.f.QZ, (std::vector<float>{0, 0, -3, -4, 0, 0}));
  EXPECT_EQ(t.f.QSTO, (std::vector<float>{0.5f, 0, 0, 0}));
  // Constant-head cells with no flow at all are marked.
  Budget u(2, 1, 2, b);
  // Cell 1 has constant head here and its CONSTANT HEAD value is 0. That counts as "not
  // inflowing", so -1 becomes -1000, while a positive flow leaves the -1 alone.
  u.f.IBOUND = {-1, 1, 1, 1};
  u.read(1, 1, 0, 0, 0);
  EXPECT_EQ(u.f.IBOUND[0], -1000);
}

// A list term with IFACE on a 2 x 2 x 1 grid; `ib` is the IBOUND of the step.
struct IfaceCase {
  const char* what;
  std::vector<int32_t> ib;
  int32_t node;
  // A float, as it is stored in the list next to the flow; the case with 3.5 shows that the
  // fraction is dropped and face 3 is used.
  float iface;
  float q;
  // The complete arrays after the step, so they include the flows from faces(). A well on a face
  // adds to what is there: 1 - 6 = -5 for the first case.
  std::vector<float> qx, qy, qss;
  // True when the named face lies between two active cells. The flow then stays in QSS and the
  // listing says so. IFACE 7 also goes to QSS, but without that line.
  bool not_boundary;
};

TEST(BudgetTerms, ListFlowsGoOntoTheFaceTheirIfaceNames) {
  const IfaceCase cases[] = {
      {"face 2, inactive right neighbour", {1, 0, 1, 1}, 1, 2.0f, 6.0f, {0, 1 - 6.0f, 0, 0, 2, 0}, {0, 0, -3, -4, 0, 0}, {0, 0, 0, 0}, false},
      {"face 2, active right neighbour", {1, 1, 1, 1}, 1, 2.0f, 6.0f, {0, 1, 0, 0, 2, 0}, {0, 0, -3, -4, 0, 0}, {6, 0, 0, 0}, true},
      {"face 1 on the grid edge", {1, 1, 1, 1}, 3, 1.0f, -2.0f, {0, 1, 0, -2, 2, 0}, {0, 0, -3, -4, 0, 0}, {0, 0, 0, 0}, false},
      {"face 4 on the grid edge", {1, 1, 1, 1}, 2, 4.0f, 1.5f, {0, 1, 0, 0, 2, 0}, {0, -1.5f, -3, -4, 0, 0}, {0, 0, 0, 0}, false},
      {"face 3 on the grid edge", {1, 1, 1, 1}, 3, 3.5f, 1.0f, {0, 1, 0, 0, 2, 0}, {0, 0, -3, -4, 1, 0}, {0, 0, 0, 0}, false},
      {"face 7 is internal", {1, 1, 1, 1}, 4, 7.0f, -1.0f, {0, 1, 0, 0, 2, 0}, {0, 0, -3, -4, 0, 0}, {0, 0, 0, -1}, false},
      // Corner cell (1,1): its outer faces are 1 (weight DELC=10) and 4 (weight DELR=30).
      {"IFACE -1 in a corner", {1, 1, 1, 1}, 1, -1.0f, 8.0f, {2, 1, 0, 0, 2, 0}, {-6, 0, -3, -4, 0, 0}, {0, 0, 0, 0}, false},
  };
  for (const IfaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    BudgetBytes b;
    faces(b);
    b.compact(1, 1, "           WELLS", 2, 2, 1, 5).list5({"IFACE"}, {{c.q, c.iface}}, {c.node});
    Budget t(2, 2, 1, b);
    // Unequal column widths make the split for IFACE -1 visible. In cell (1,1) face 1 has weight
    // 10 and face 4 weight 30, so a flow of 8 gives 8 * 10 / 40 = 2 on the left face and 8 * 30 /
    // 40 = 6 on the back face, stored as -6 because inflow there runs against QY.
    t.delr = {30.0f, 10.0f};
    t.f.IBOUND = c.ib;
    t.read();
    EXPECT_EQ(t.f.QX, c.qx);
    EXPECT_EQ(t.f.QY, c.qy);
    EXPECT_EQ(t.f.QSS, c.qss);
    const bool line = t.rig.has_line(
        "FACE 2 OF (J,I,K) =    1,   1,   1 IS NOT A BOUNDARY FACE.            WELLS FLOW TREATED AS SOURCE/SINK TERM");
    EXPECT_EQ(line, c.not_boundary);
  }
}

TEST(BudgetTerms, OutflowingInternalTermsMarkTheirCells) {
  BudgetBytes b;
  faces(b);
  // The list is written word by word: the count 3, then pairs of node and flow. Cell 1 appears
  // twice, and its flows must add up to -1 - 2 = -3 in QSS.
  b.compact(1, 1, "          DRAINS", 2, 2, 1, 2).i32(3).i32(1).f32(-1.0f).i32(2).f32(0.0f).i32(1).f32(-2.0f);
  b.full(1, 1, "           WELLS", 2, 2, 1, {0, 0, 4, -5});
  Budget t(2, 2, 1, b);
  t.read();
  // Two entries in cell 1: marked once; a zero flow marks nothing; the array term marks cell 4.
  EXPECT_EQ(t.f.IBOUND, (std::vector<int32_t>{1000, 1, 1, 1000}));
  EXPECT_EQ(t.f.QSS, (std::vector<float>{-3, 0, 4, -5}));
}

TEST(BudgetTerms, RechargeAndEtTopFaceOptions) {
  // 1 x 1 x 2 grid: layer 1 cell and the cell below it.
  auto file = [](const char* name, int method) {
    // Methods 3 and 4 hold one value per column of cells. Method 3 puts a layer number in front of
    // it, and method 4 has none and means layer 1. Method 0 stands for the full array with a value
    // for every cell.
    BudgetBytes b;
    b.full(1, 1, "   CONSTANT HEAD", 1, 1, 2, {0, 0}).full(1, 1, "FLOW LOWER FACE ", 1, 1, 2, {0, 0});
    if (method == 3) b.compact(1, 1, name, 1, 1, 2, 3).i32(2).f32(-0.5f);  // into layer 2
    if (method == 4) b.compact(1, 1, name, 1, 1, 2, 4).f32(2.0f);          // into layer 1
    if (method == 0) b.full(1, 1, name, 1, 1, 2, {2.0f, 0.0f});
    return b;
  };
  {
    SCOPED_TRACE("recharge in layer 1 with the option: top face");
    Budget t(1, 1, 2, file("        RECHARGE", 4));
    t.read(1, 1, 1, 0);
    // QZ is positive upward, so recharge of 2 entering through the top of layer 1 is -2 on the
    // first face.
    EXPECT_EQ(t.f.QZ, (std::vector<float>{-2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(t.f.QSS, (std::vector<float>{0, 0}));
  }
  {
    SCOPED_TRACE("recharge without the option: QSS");
    Budget t(1, 1, 2, file("        RECHARGE", 0));
    // Only the ET option is on, which must not move the recharge term to the top face.
    t.read(1, 1, 0, 1);
    EXPECT_EQ(t.f.QSS, (std::vector<float>{2.0f, 0}));
  }
  {
    SCOPED_TRACE("ET below an active cell: not a boundary face");
    Budget t(1, 1, 2, file("              ET", 3));
    // The option asks for the top face of layer 2, but the cell above is active. The flow falls
    // back to QSS, and as an outflow it then marks the cell.
    t.read(1, 1, 0, 1);
    EXPECT_EQ(t.f.QSS, (std::vector<float>{0, -0.5f}));
    EXPECT_EQ(t.f.IBOUND, (std::vector<int32_t>{1, 1000}));
    EXPECT_TRUE(t.rig.has_line(
        "FACE 6 OF (J,I,K) =    1,   1,   2 IS NOT A BOUNDARY FACE.               ET FLOW TREATED AS SOURCE/SINK TERM"));
  }
  {
    SCOPED_TRACE("ET below an inactive cell: top face");
    Budget t(1, 1, 2, file("              ET", 3));
    // With layer 1 inactive, the face between the layers is a boundary. The ET outflow of 0.5
    // leaves upward through it, so QZ is +0.5 and QSS is not needed.
    t.f.IBOUND = {0, 1};
    t.read(1, 1, 0, 1);
    EXPECT_EQ(t.f.QZ, (std::vector<float>{0.0f, 0.5f, 0.0f}));
  }
}

TEST(BudgetTerms, EarlierStepsAreSkippedAndTheNextStepIsHeld) {
  BudgetBytes b;
  faces(b, 1, 1);
  b.full(1, 1, "           WELLS", 2, 2, 1, {1, 0, 0, 0});
  faces(b, 1, 2);
  b.full(2, 1, "           WELLS", 2, 2, 1, {0, 2, 0, 0});
  faces(b, 1, 3);
  Budget t(2, 2, 1, b);
  t.read(1, 2);  // step 1 is skipped term by term
  EXPECT_EQ(t.f.QSS, (std::vector<float>{0, 2, 0, 0}));
  // The end of step 2 shows only when a header of step 3 turns up. That header has already been
  // read from the file, so it must be kept for the next call.
  EXPECT_TRUE(t.r.held);
  t.read(1, 3);  // uses the held header
  // Step 3 has no WELLS term, so the 2 from step 2 must be gone: QSS starts from zero at each
  // step.
  EXPECT_EQ(t.f.QSS, (std::vector<float>{0, 0, 0, 0}));
}

TEST(BudgetTerms, MethodFiveKeepsEveryAuxiliaryName) {
  BudgetBytes b;
  faces(b);
  const std::vector<std::string> aux = {"A1", "A2", "A3", "A4", "A5", "A6", "IFACE"};
  // Each entry holds the flow and then one value per name, so seven names make eight values and
  // the IFACE value is the last.
  b.compact(1, 1, "           WELLS", 2, 2, 1, 5).list5(aux, {{4.0f, 0, 0, 0, 0, 0, 0, 1.0f}}, {1});
  Budget t(2, 2, 1, b);
  t.read();
  // A fatal check, because the next line indexes the seventh name.
  ASSERT_EQ(t.r.naux, 7);
  EXPECT_EQ(t.r.aux_names[6].substr(0, 5), "IFACE");
  EXPECT_FLOAT_EQ(t.f.QX[0], 4.0f);  // IFACE (value 8) = 1: the left face on the grid edge
}

TEST(BudgetTerms, OnlyTheNameIfaceWithTrailingBlanksMarksTheFaceValue) {
  // The well of cell 1 names face 1 (on the grid edge) through its second value when that value's
  // name is IFACE; a name that merely holds the word among other characters names no face, and
  // the flow is then an internal source.
  struct Case {
    const char* what;
    std::string name;
    // Whether the name must be recognised as IFACE. Names are blank-padded text compared from the
    // first character, so leading blanks, NUL padding or an extra letter all rule it out.
    bool iface;
  } const cases[] = {
      {"left-justified", "IFACE", true},
      {"right-justified", std::string(11, ' ') + "IFACE", false},
      {"padded with NULs", std::string("IFACE") + std::string(11, '\0'), false},
      {"longer word", "IFACES", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BudgetBytes b;
    faces(b);
    b.compact(1, 1, "           WELLS", 2, 2, 1, 5).list5({c.name}, {{4.0f, 1.0f}}, {1});
    Budget t(2, 2, 1, b);
    t.read();
    // The position counts the flow as value 1, so the first auxiliary value is 2; 0 means that the
    // term names no face.
    EXPECT_EQ(t.r.term.iface, c.iface ? 2 : 0);
    EXPECT_FLOAT_EQ(t.f.QX[0], c.iface ? 4.0f : 0.0f);
    EXPECT_FLOAT_EQ(t.f.QSS[0], c.iface ? 0.0f : 4.0f);
  }
}

TEST(BudgetTerms, MethodThreeAndOtherCodesPutValuesIntoTheirLayers) {
  // Codes 9 and -4 have no layout of their own here and must be read just like method 3.
  for (int32_t method : {3, 9, -4}) {
    SCOPED_TRACE(method);
    BudgetBytes b;
    // First a layer for each of the two rows, then the flows. Row 1 goes to layer 2 with -7 and
    // row 2 to layer 1 with 3, which gives QSS = {0, 3, -7, 0} when layer 1 is listed first.
    b.compact(1, 1, "   CONSTANT HEAD", 1, 2, 2, method).i32s({2, 1}).f32s({-7.0f, 3.0f});
    b.full(1, 1, "FLOW FRONT FACE ", 1, 2, 2, zeros(4)).full(1, 1, "FLOW LOWER FACE ", 1, 2, 2, zeros(4));
    Budget t(1, 2, 2, b);
    t.f.IBOUND = {-1, -1, -1, -1};
    t.read();
    EXPECT_EQ(t.f.QSS, (std::vector<float>{0, 3, -7, 0}));
    // Only the cell with the positive flow keeps -1; the outflow and the two zero flows are
    // marked.
    EXPECT_EQ(t.f.IBOUND, (std::vector<int32_t>{-1000, -1, -1000, -1000}));
  }
}

// Faulty and damaged files: every message of the reader, and a stop.
struct FaultCase {
  const char* what;
  // Appends the faulty terms to an empty file, which is then read on a 2 x 2 x 1 grid. Faults in
  // later terms call faces() first, so that the reader gets past the face terms.
  std::function<void(BudgetBytes&)> build;
  std::vector<std::string> lines;
};

TEST(BudgetTerms, FaultyFilesStopWithTheirMessage) {
  const FaultCase cases[] = {
      {"other row count",
       [](BudgetBytes& b) { b.full(1, 1, "   CONSTANT HEAD", 2, 3, 1, zeros(6)); },
       {" Budget file does not match the grid dimensions 1 1    CONSTANT HEAD 2 3 1"}},
      {"empty file", [](BudgetBytes&) {},
       {"  Premature end of file reading budget data", "  Trying to read data for (Period, Step) 1 1"}},
      {"end of file inside a term",
       [](BudgetBytes& b) { b.full(1, 1, "   CONSTANT HEAD", 2, 2, 1, {0, 0}); },
       {" UNIT  50: END OF FILE ON AQUIVEX BUDGET FILE.", "BUDGET DATA INCOMPLETE. STOP"}},
      {"face term missing",
       [](BudgetBytes& b) {
         // Two columns make the right-face term compulsory, so meeting the front-face term in its
         // place is an error.
         b.full(1, 1, "   CONSTANT HEAD", 2, 2, 1, zeros(4)).full(1, 1, "FLOW FRONT FACE ", 2, 2, 1, zeros(4));
       },
       {"DATA IN AQUIVEX BUDGET FILE IS MISSING OR OUT OF ORDER. STOP"}},
      {"generic term of an earlier step",
       [](BudgetBytes& b) {
         faces(b);
         b.full(0, 1, "           WELLS", 2, 2, 1, zeros(4));
       },
       {"Budget file is out of sync. with VELTRAK"}},
      {"list cut short",
       [](BudgetBytes& b) {
         faces(b);
         // NVAL 1 (the flow alone, no names), NLIST 2, a whole entry for node 3, and then node 4
         // without its flow.
         b.compact(1, 1, "           WELLS", 2, 2, 1, 5).i32(1).i32(2).i32(3).f32(1.0f).i32(4);
       },
       {"  ADDQLS -- error reading CBC budget file 3"}},
      {"NLIST past the end of the file",
       [](BudgetBytes& b) {
         faces(b);
         // The count is a valid positive number, but only one entry follows it, so the fault is
         // the missing data and not the count itself.
         b.compact(1, 1, "           WELLS", 2, 2, 1, 2).i32(2000000000).i32(1).f32(1.0f);
       },
       {"  ADDQLS -- error reading CBC budget file 1"}},
      {"array term cut short",
       [](BudgetBytes& b) {
         faces(b);
         b.full(1, 1, "           WELLS", 2, 2, 1, {1.0f});
       },
       {"  ADDQAR -- error reading CBC budget file"}},
      {"node outside the grid",
       [](BudgetBytes& b) {
         faces(b);
         b.compact(1, 1, "          DRAINS", 2, 2, 1, 2).i32(1).i32(5).f32(-1.0f);
       },
       {" NODE NUMBER 5 OUTSIDE THE GRID (1 TO 4) IN BUDGET TERM \"          DRAINS\" OF PERIOD 1 STEP 1, UNIT 50. STOP."}},
      {"node 0 in a flow-package list",
       [](BudgetBytes& b) { b.compact(1, 1, "   CONSTANT HEAD", 2, 2, 1, 2).i32(1).i32(0).f32(1.0f); },
       {" NODE NUMBER 0 OUTSIDE THE GRID (1 TO 4) IN BUDGET TERM \"   CONSTANT HEAD\" OF PERIOD 1 STEP 1, UNIT 50. STOP."}},
      {"layer outside the grid",
       [](BudgetBytes& b) {
         faces(b);
         // One layer number per cell of the layer; the third names layer 2 on a grid that has one.
         b.compact(1, 1, "        RECHARGE", 2, 2, 1, 3).i32s({1, 1, 2, 1}).f32s({1, 1, 1, 1});
       },
       {" LAYER NUMBER 2 OUTSIDE THE GRID (1 TO 1) IN BUDGET TERM \"        RECHARGE\" OF PERIOD 1 STEP 1, UNIT 50. STOP."}},
      {"absurd NVAL",
       [](BudgetBytes& b) {
         faces(b);
         b.compact(1, 1, "           WELLS", 2, 2, 1, 5).i32(1000000000).i32(0);
       },
       {" Budget term            WELLS of period 1 step 1 has an invalid NVAL 1000000000",
        " UNIT  50: END OF FILE ON AQUIVEX BUDGET FILE."}},
      {"negative NLIST",
       [](BudgetBytes& b) {
         faces(b);
         b.compact(1, 1, "           WELLS", 2, 2, 1, 2).i32(-3);
       },
       {" Budget term            WELLS of period 1 step 1 has an invalid NLIST -3"}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    BudgetBytes b;
    c.build(b);
    Budget t(2, 2, 1, b);
    t.expect_stop(c.lines);
  }
}

}  // namespace

namespace {

// Budget files damaged at random places (a fixed seed, so every run tries the same files): each
// read either completes or stops with a message; nothing is read or written out of bounds.
TEST(BudgetDamaged, RandomlyDamagedFilesCompleteOrStop) {
  // A small compact model that brings in recharge, a well on a face, IFACE -1, and both a steady
  // and a transient period, so that the damage can land in many kinds of term.
  flowmodel::ModelRecipe s;
  s.ncol = 4;
  s.nrow = 3;
  s.nlay = 2;
  s.recharge = 0.001;
  s.ghb = true;
  s.compact = true;
  s.periods = {{1.0, 1, 1.0, true, {{2, 2, 2, -30.0, 0}, {4, 1, 1, 5.0, 2}}}, {10.0, 2, 1.0, false, {{2, 2, 2, -30.0, -1}}}};
  testsupport::TempDir dir;
  const auto files = flowmodel::write_model(s, dir.path().string(), "gen");
  const std::string good = testsupport::read_file(files.budget);
  const std::vector<int32_t> ib = flowmodel::ibound(s);
  uint32_t seed = 12345;
  auto next = [&] {
    // Unsigned arithmetic wraps, so the sequence is the same on every platform. The low 8 bits are
    // dropped because they repeat with short periods in a generator of this kind.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int stopped = 0;
  for (int variant = 0; variant < 300; ++variant) {
    std::string b = good;
    const int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = next() % b.size();
      const uint32_t kind = next() % 3;
      if (kind == 0) b[at] = static_cast<char>(next());
      if (kind == 1) b.resize(at);                              // cut short
      // Four bytes of 0x7f read as the integer 2139062143 or as a float near 3.4e38. Too close to
      // the end of the file the edit is skipped, so that memset stays inside the string.
      if (kind == 2 && at + 4 <= b.size()) std::memset(&b[at], 0x7f, 4);  // a huge number
      // A cut at offset 0 empties the string, and the next edit would then take a remainder by
      // zero.
      if (b.empty()) b.push_back('x');
    }
    FlowRig rig;
    testsupport::write_file(rig.tmp / "d.cbc", b);
    ASSERT_TRUE(rig.units.open(kUnit, (rig.tmp / "d.cbc").string(), common::OpenStatus::Old, common::Form::Stream));
    partrack::BudgetReader r;
    r.unit = kUnit;
    r.iout = 97;
    CellFlowSet f;
    f.resize(4, 3, 2);
    const std::vector<float> w(4, 100.0f), d(3, 100.0f);
    try {
      const int32_t nstp[] = {1, 2};
      for (int32_t kper = 1; kper <= 2; ++kper)
        for (int32_t kstp = 1; kstp <= nstp[kper - 1]; ++kstp) {
          f.IBOUND = ib;
          // Both top-face options are on, so damaged recharge terms also go through the face
          // handling.
          partrack::flows(rig.io, r, f, w, d, kper, kstp, 1, 1, kper == 1 ? 1 : 0);
        }
    } catch (const common::RunStopped& e) {
      // A stop ends this variant, with its later steps unread. An exception of another type is not
      // caught here and fails the test.
      EXPECT_NE(e.exit_code, 0);
      ++stopped;
    }
  }
  // Guards the test itself: if the edits seldom did any harm, the loop would pass without having
  // tried the error paths.
  EXPECT_GT(stopped, 100);
}

}  // namespace
