// The budget check: no cell of the two recorded models over 0.01 percent; planted imbalances
// listed exactly, in visiting order, with the sign and place of the largest error, the first of
// equal errors named, the 500-line cap, and the cells that take no part.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/flowdata/cbf.h"
#include "partrack/tracking/balnce.h"
#include "tests/partrack/flowcase_run.h"
#include "tests/support/flow_rig.h"

namespace {

using partrack::CellFlowSet;
using Lines = std::vector<std::string>;

// The listing lines from the first empty line that balnce writes.
Lines from_summary(const Lines& all, size_t nth = 0) {
  size_t seen = 0;
  for (size_t n = 0; n < all.size(); ++n)
    if (all[n].empty() && all.size() > n + 1 && all[n + 1].find("CELLS HAD ERRORS") != std::string::npos &&
        seen++ == nth)
      return Lines(all.begin() + static_cast<long>(n), all.end());
  return {};
}

// The value after "MAXIMUM ERROR =" of a summary.
float maximum_of(const std::string& line) {
  const size_t at = line.find("MAXIMUM ERROR =");
  return at == std::string::npos ? 1.0e30f : std::strtof(line.c_str() + at + 15, nullptr);
}

TEST(BalnceRecorded, SteadyWellHasNoCellOverOneHundredthOfAPercent) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("steady_well");
  flowcase::RealRun r(m);
  r.read_direct(m);
  EXPECT_EQ(partrack::balnce(r.rig.io, r.f, m.g.HDRY, 0.01f, 1, 1, 1, 97, false), 0);
  const Lines l = from_summary(r.rig.listing_lines());
  ASSERT_EQ(l.size(), 3u) << r.rig.listing();
  EXPECT_EQ(l[1], "      0 CELLS HAD ERRORS >   0.0100");
  EXPECT_LE(std::abs(maximum_of(l[2])), 0.01f) << l[2];
  EXPECT_EQ(r.rig.con.out(), l[1] + "\n" + l[2] + "\n");
}

TEST(BalnceRecorded, TransientHasNoCellOverOneHundredthOfAPercentInAnyStep) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("transient");
  flowcase::RealRun r(m);
  r.build_cbf(m);
  const std::string first_listing = r.rig.listing();
  const char* names[] = {" PERIOD  1, STEP  1:", " PERIOD  2, STEP  1:", " PERIOD  2, STEP  2:",
                         " PERIOD  2, STEP  3:", " PERIOD  2, STEP  4:", " PERIOD  3, STEP  1:",
                         " PERIOD  3, STEP  2:", " PERIOD  3, STEP  3:", " PERIOD  3, STEP  4:"};
  for (int32_t n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    partrack::CbfStep step;
    int32_t first = 0, last = 0;
    ASSERT_EQ(partrack::readhq(r.rig.io, r.d.cbf, r.f, m.t, n, partrack::kReadhqCumulativeStep, step, first, last),
              partrack::kCbfLoaded);
    EXPECT_EQ(partrack::balnce(r.rig.io, r.f, m.g.HDRY, 0.01f, step.kper, step.kstp, m.t.STEADY, 97, true), 0);
    const Lines l = from_summary(r.rig.listing_lines(), static_cast<size_t>(n - 1));
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[1], std::string(names[n - 1]) + "     0 CELLS HAD ERRORS >   0.0100%");
    EXPECT_LE(std::abs(maximum_of(l[2])), 0.01f) << l[2];
  }
  EXPECT_EQ(r.rig.con.out().find("CELLS HAD ERRORS"), std::string::npos);  // silent
}

TEST(BalnceRecorded, ImbalancesPlantedIntoTheSteadyModelAreTheCellsListed) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("steady_well");
  flowcase::RealRun r(m);
  r.read_direct(m);
  // (J, I, K), listed in visiting order: layer, then row, then column.
  const int32_t planted[][3] = {{20, 3, 3}, {5, 5, 1}, {13, 13, 2}, {24, 4, 1}};
  for (const auto& c : planted) r.f.QSS[r.f.cell(c[0], c[1], c[2])] += 10.0f;
  EXPECT_EQ(partrack::balnce(r.rig.io, r.f, m.g.HDRY, 0.01f, 1, 1, 1, 97, true), 4);
  const Lines l = from_summary(r.rig.listing_lines());
  ASSERT_EQ(l.size(), 8u) << r.rig.listing();
  const int32_t order[] = {3, 1, 2, 0};
  for (int n = 0; n < 4; ++n) {
    const auto& c = planted[order[n]];
    std::string place;
    for (int32_t v : {c[1], c[0], c[2]}) {
      const std::string d = std::to_string(v);
      place += std::string(5 - d.size(), ' ') + d;
    }
    EXPECT_EQ(l[4 + static_cast<size_t>(n)].substr(0, 15), place);
  }
}

// A box of 4 columns, 3 rows and 2 layers with 2.0 flowing through every x face, edges
// included, so that every cell of rows 1 and 2 balances; row 3 has no flow at all.
struct Box {
  testsupport::FlowRig rig;
  CellFlowSet f;
  static constexpr float kHdry = -999.0f;

  Box(int32_t ncol = 4, int32_t nrow = 3, int32_t nlay = 2) {
    f.resize(ncol, nrow, nlay);
    f.IBOUND.assign(f.IBOUND.size(), 1);
    for (int32_t k = 1; k <= nlay; ++k)
      for (int32_t i = 1; i <= nrow; ++i)
        for (int32_t j = 1; j <= ncol + 1; ++j) f.QX[f.qx(j, i, k)] = i < 3 || nrow != 3 ? 2.0f : 0.0f;
  }
  float& qss(int32_t j, int32_t i, int32_t k) { return f.QSS[f.cell(j, i, k)]; }
  float& qsto(int32_t j, int32_t i, int32_t k) { return f.QSTO[f.cell(j, i, k)]; }
  int32_t& ibound(int32_t j, int32_t i, int32_t k) { return f.IBOUND[f.cell(j, i, k)]; }

  // Two cells of +-40 % (the first visited is the negative one), a 22.2 % sink-marked cell, a
  // 4.88 % cell, and large imbalances in cells that take no part.
  void plant() {
    qss(2, 1, 1) = -1.0f;    // IN 2, OUT 3
    qsto(3, 2, 1) = 1.0f;    // IN 3, OUT 2
    qss(1, 2, 2) = 0.5f;     // IN 2.5, OUT 2
    ibound(1, 2, 2) = 1000;  // marked as discharging inside: still variable head
    qss(4, 1, 2) = 0.1f;     // IN 2.1, OUT 2
    qss(3, 1, 1) = 5.0f;     // constant head
    ibound(3, 1, 1) = -1;
    qss(4, 2, 1) = 5.0f;  // inactive
    ibound(4, 2, 1) = 0;
    qss(1, 1, 2) = 5.0f;  // dry
    f.HEAD[f.cell(1, 1, 2)] = kHdry;
  }
  int32_t check(float tolerance, int32_t steady, bool silent = false) {
    return partrack::balnce(rig.io, f, kHdry, tolerance, 2, 3, steady, 97, silent);
  }
};

TEST(Balnce, PlantedCellsAreListedExactlyForEachTolerance) {
  struct Case {
    float tolerance;
    int32_t steady;
    int32_t count;
    Lines lines;  // the listing lines after the empty one
  };
  const std::string head = "  CELL-BY-CELL ERROR SUMMARY:  ROW  COLUMN  LAYER  ERROR(%)  ERROR(ABSOLUTE)";
  const std::string maximum = "   MAXIMUM ERROR =  -40.0000% IN ROW    1 COL    2 LAYER    1";
  const Case cases[] = {
      {5.0f,
       1,
       3,
       {"      3 CELLS HAD ERRORS >   5.0000", maximum, head, "    1    2    1 -40.0000   -0.10000E+01",
        "    2    3    1  40.0000    0.10000E+01", "    2    1    2  22.2222    0.50000E+00"}},
      {0.0f,
       0,
       4,
       {" PERIOD  2, STEP  3:     4 CELLS HAD ERRORS >   0.0000%", maximum, head,
        "    1    2    1 -40.0000   -0.10000E+01", "    2    3    1  40.0000    0.10000E+01",
        "    1    4    2   4.8780    0.10000E+00", "    2    1    2  22.2222    0.50000E+00"}},
      // Errors of exactly the tolerance are not over it.
      {40.0f, 0, 0, {" PERIOD  2, STEP  3:     0 CELLS HAD ERRORS >  40.0000%", maximum}},
      {22.3f,
       1,
       2,
       {"      2 CELLS HAD ERRORS >  22.3000", maximum, head, "    1    2    1 -40.0000   -0.10000E+01",
        "    2    3    1  40.0000    0.10000E+01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tolerance);
    Box b;
    b.plant();
    EXPECT_EQ(b.check(c.tolerance, c.steady), c.count);
    Lines expect{""};
    expect.insert(expect.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(b.rig.listing_lines(), expect);
    EXPECT_EQ(b.rig.con.out(), c.lines[0] + "\n" + c.lines[1] + "\n");
  }
}

TEST(Balnce, BalancedCellsGiveAZeroMaximumInRowColumnAndLayerZero) {
  Box b;
  EXPECT_EQ(b.check(0.0f, 1, true), 0);
  EXPECT_EQ(b.rig.listing_lines(), (Lines{"", "      0 CELLS HAD ERRORS >   0.0000",
                                          "   MAXIMUM ERROR =    0.0000% IN ROW    0 COL    0 LAYER    0"}));
  EXPECT_EQ(b.rig.con.out(), "");
}

// The first `planted` cells in visiting order of a 30 x 20 x 2 box each 40 % over.
TEST(Balnce, AtMostFiveHundredCellsAreListedAndAllAreCounted) {
  for (int32_t planted : {500, 501, 1200}) {
    SCOPED_TRACE(planted);
    Box b(30, 20, 2);
    std::vector<std::string> rows;
    int32_t n = 0;
    for (int32_t k = 1; k <= 2; ++k)
      for (int32_t i = 1; i <= 20; ++i)
        for (int32_t j = 1; j <= 30 && n < planted; ++j, ++n) {
          b.qss(j, i, k) = 1.0f;
          char line[64];
          std::snprintf(line, sizeof line, "%5d%5d%5d  40.0000    0.10000E+01", i, j, k);
          if (n < 500) rows.push_back(line);
        }
    EXPECT_EQ(b.check(1.0f, 1, true), planted);
    const Lines l = b.rig.listing_lines();
    char count[64];
    std::snprintf(count, sizeof count, " %6d CELLS HAD ERRORS >   1.0000", planted);
    Lines expect{"", count, "   MAXIMUM ERROR =   40.0000% IN ROW    1 COL    1 LAYER    1",
                 "  CELL-BY-CELL ERROR SUMMARY:  ROW  COLUMN  LAYER  ERROR(%)  ERROR(ABSOLUTE)"};
    if (planted > 500) expect.push_back("  (ONLY FIRST 500 ERRORS ARE LISTED)");
    expect.insert(expect.end(), rows.begin(), rows.end());
    EXPECT_EQ(l, expect);
  }
}

}  // namespace
