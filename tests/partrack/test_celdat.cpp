// The cell inspector: the exact report of chosen cells of both recorded models (expected lines
// written by a Fortran program from the cells' stored values, with the arithmetic and layouts of
// the report), the questions typed, recorded and replayed, steps loaded from the composite
// budget file or missing from it, and cell indices outside the grid asked again or stopping.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/rundef/celdat.h"
#include "partrack/rundef/cell_question.h"
#include "partrack/tracking/cell_report.h"
#include "tests/partrack/flowcase_run.h"
#include "tests/partrack/tracking_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Reports of steady_well: cell (7, 5, 1) under recharge (saturated top at the head), the
// constant-head cell (1, 3, 1) of zone 2, the inactive cell (23, 23, 3); of transient: the cell
// (11, 10, 1) above the well in period 3, step 2, with storage and the sink mark.
const Lines kSteadyRecharged = {
    " DATA FOR CELL: ROW   5, COLUMN   7, LAYER   1",
    " IBOUND=      1 HEAD=    0.89928E+02 POROSITY= 0.250",
    " X1=    0.10500E+04 X2=    0.11250E+04 (X2-X1)=    0.75000E+02",
    " Y1=    0.16600E+04 Y2=    0.18100E+04 (Y2-Y1)=    0.15000E+03",
    " Z1=    0.75000E+02 Z2=    0.89928E+02 (Z2-Z1)=    0.14928E+02",
    " VOLUMETRIC FLOW (Q1-Q6) AND VELOCITY (V1-V6) AT CELL FACES",
    " X(FACES 1&2): Q1=  6.91917E+01 Q2=  1.16226E+02 V1=  1.236E-01 V2=  2.076E-01",
    " Y(FACES 3&4): Q3=  3.70025E+00 Q4= -9.96134E+00 V3=  1.322E-02 V4= -3.559E-02",
    " Z(FACES 5&6): Q5=  2.77473E+01 Q6=  0.00000E+00 V5=  9.866E-03 V6=  0.000E+00",
    "            INFLOW                              OUTFLOW",
    "            ------                              -------",
    "  FLOW ACROSS FACES =   1.10601E+02 FLOW ACROSS FACES =   1.16226E+02",
    "        NET SOURCES =   5.62500E+00         NET SINKS =   0.00000E+00",
    "            STORAGE =   0.00000E+00           STORAGE =   0.00000E+00",
    "  -------------------               --------------------- ",
    "       TOTAL INFLOW =   1.16226E+02     TOTAL OUTFLOW =   1.16226E+02",
    " IN - OUT =      7.63E-06",
    " PERCENT ERROR =   0.00001",
    "",
    " ***************************",
};
// The shown IBOUND is the cell code times the zone, -1 * 2 = -2. V2 is Q2 over face area and
// porosity: 56.6991 / (200 * 17 * 0.25) = 0.0667. The outflow has no inflow through a face to
// match it, so it appears as a net source. The minus signs on zeros are part of the expected text,
// since lines are compared as strings.
const Lines kSteadyConstantHead = {
    " DATA FOR CELL: ROW   3, COLUMN   1, LAYER   1",
    " IBOUND=     -2 HEAD=    0.92000E+02 POROSITY= 0.250",
    " X1=    0.00000E+00 X2=    0.20000E+03 (X2-X1)=    0.20000E+03",
    " Y1=    0.20100E+04 Y2=    0.22100E+04 (Y2-Y1)=    0.20000E+03",
    " Z1=    0.75000E+02 Z2=    0.92000E+02 (Z2-Z1)=    0.17000E+02",
    " VOLUMETRIC FLOW (Q1-Q6) AND VELOCITY (V1-V6) AT CELL FACES",
    " X(FACES 1&2): Q1=  0.00000E+00 Q2=  5.66991E+01 V1=  0.000E+00 V2=  6.670E-02",
    " Y(FACES 3&4): Q3= -0.00000E+00 Q4= -0.00000E+00 V3= -0.000E+00 V4= -0.000E+00",
    " Z(FACES 5&6): Q5= -0.00000E+00 Q6=  0.00000E+00 V5= -0.000E+00 V6=  0.000E+00",
    "            INFLOW                              OUTFLOW",
    "            ------                              -------",
    "  FLOW ACROSS FACES =   0.00000E+00 FLOW ACROSS FACES =   5.66991E+01",
    "        NET SOURCES =   5.66991E+01         NET SINKS =   0.00000E+00",
    "            STORAGE =   0.00000E+00           STORAGE =   0.00000E+00",
    "  -------------------               --------------------- ",
    "       TOTAL INFLOW =   5.66991E+01     TOTAL OUTFLOW =   5.66991E+01",
    " IN - OUT =      0.00E+00",
    " PERCENT ERROR =   0.00000",
    "",
    " ***************************",
};
// With no flow in or out there is no total to divide by, so two text lines take the place of the
// percent error. Q5 is a plain zero while Q3 and Q4 keep their stored minus sign, because a cell
// with code 0 has its vertical flows set to zero but its lateral flows shown as stored.
const Lines kSteadyInactive = {
    " DATA FOR CELL: ROW  23, COLUMN  23, LAYER   3",
    " IBOUND=      0 HEAD=    0.00000E+00 POROSITY= 0.250",
    " X1=    0.20100E+04 X2=    0.22100E+04 (X2-X1)=    0.20000E+03",
    " Y1=    0.40000E+03 Y2=    0.60000E+03 (Y2-Y1)=    0.20000E+03",
    " Z1=    0.00000E+00 Z2=    0.40000E+02 (Z2-Z1)=    0.40000E+02",
    " VOLUMETRIC FLOW (Q1-Q6) AND VELOCITY (V1-V6) AT CELL FACES",
    " X(FACES 1&2): Q1=  0.00000E+00 Q2=  0.00000E+00 V1=  0.000E+00 V2=  0.000E+00",
    " Y(FACES 3&4): Q3= -0.00000E+00 Q4= -0.00000E+00 V3= -0.000E+00 V4= -0.000E+00",
    " Z(FACES 5&6): Q5=  0.00000E+00 Q6=  0.00000E+00 V5=  0.000E+00 V6=  0.000E+00",
    "            INFLOW                              OUTFLOW",
    "            ------                              -------",
    "  FLOW ACROSS FACES =   0.00000E+00 FLOW ACROSS FACES =   0.00000E+00",
    "        NET SOURCES =   0.00000E+00         NET SINKS =   0.00000E+00",
    "            STORAGE =   0.00000E+00           STORAGE =   0.00000E+00",
    "  -------------------               --------------------- ",
    "       TOTAL INFLOW =   0.00000E+00     TOTAL OUTFLOW =   0.00000E+00",
    " IN - OUT =      0.00E+00",
    " NO FLOW INTO OR OUT OF THIS CELL",
    "   NO MASS BALANCE COMPUTED",
    "",
    " ***************************",
};
// Positive flow points toward rising x, y and z, so a negative Q4 enters the cell and a negative
// Q5 leaves it. Inflow is 29.9967 + 13.2602 + 13.0208 = 56.2777 and outflow is 4.1614 + 53.4249 =
// 57.5863. The source and the storage term bring the totals to within 2.59E-04 of each other. Only
// transient reports have the line with period, step and step length.
const Lines kTransientWellLayer1 = {
    " DATA FOR CELL: ROW  10, COLUMN  11, LAYER   1",
    " STRESS PERIOD =   3, TIME STEP =   2 TIME STEP LENGTH =  0.22355E+02",
    " IBOUND=      1 HEAD=    0.49334E+02 POROSITY= 0.250",
    " X1=    0.10000E+04 X2=    0.11000E+04 (X2-X1)=    0.10000E+03",
    " Y1=    0.10000E+04 Y2=    0.11000E+04 (Y2-Y1)=    0.10000E+03",
    " Z1=    0.30000E+02 Z2=    0.49334E+02 (Z2-Z1)=    0.19334E+02",
    " VOLUMETRIC FLOW (Q1-Q6) AND VELOCITY (V1-V6) AT CELL FACES",
    " X(FACES 1&2): Q1=  2.99967E+01 Q2=  4.16139E+00 V1=  6.206E-02 V2=  8.610E-03",
    " Y(FACES 3&4): Q3=  1.32602E+01 Q4= -1.30208E+01 V3=  2.743E-02 V4= -2.694E-02",
    " Z(FACES 5&6): Q5= -5.34249E+01 Q6=  0.00000E+00 V5= -2.137E-02 V6=  0.000E+00",
    "            INFLOW                              OUTFLOW",
    "            ------                              -------",
    "  FLOW ACROSS FACES =   5.62777E+01 FLOW ACROSS FACES =   5.75863E+01",
    "        NET SOURCES =   2.99982E+00         NET SINKS =   0.00000E+00",
    "            STORAGE =   0.00000E+00           STORAGE =   1.69092E+00",
    "  -------------------               --------------------- ",
    "       TOTAL INFLOW =   5.92775E+01     TOTAL OUTFLOW =   5.92772E+01",
    " IN - OUT =      2.59E-04",
    " PERCENT ERROR =   0.00044",
    "",
    " ***************************",
};

// The rule follows an empty line both at the inspector's opening and at the end of each report,
// which matters to inspector_lines.
const std::string kRule = " ***************************";
// Prompts are shown with one leading blank; in a recorded response file the same text follows an
// asterisk.
const std::string kCellPrompt = " ENTER J I K COORDINATES OF CELL:  J   I   K";
const std::string kStepPrompt = " ENTER: STRESS PERIOD & TIME STEP NUMBER";

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The lines of `all` that begin with one of `starts`, in order.
Lines lines_with(const Lines& all, std::initializer_list<const char*> starts) {
  // A line is added once for each start it matches, so no start in the list may be the beginning
  // of another.
  Lines l;
  for (const std::string& s : all)
    for (const char* p : starts)
      if (s.rfind(p, 0) == 0) l.push_back(s);
  return l;
}

// The listing lines from the inspector's opening (an empty line and the rule) on.
Lines inspector_lines(const Lines& all) {
  // Takes the first empty line followed by the rule. A report ends with the same pair, so the
  // opening has to come before any report for this to find the right place. Writing n + 1 < size
  // keeps the look-ahead inside the list, also when it is empty, and no match gives an empty
  // result that fails the caller's comparison.
  for (size_t n = 0; n + 1 < all.size(); ++n)
    if (all[n].empty() && all[n + 1] == kRule) return Lines(all.begin() + static_cast<long>(n), all.end());
  return {};
}

Lines console_lines(const std::string& out) {
  Lines l;
  size_t at = 0;
  // Only text ended by a newline counts as a line; anything after the last newline is dropped.
  for (size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) l.push_back(out.substr(at, nl - at));
  return l;
}

// The report as the console shows it: no dashes under the headings, and nothing after the total.
Lines on_console(const Lines& report) {
  Lines l;
  for (const std::string& s : report) {
    if (s == "            ------                              -------") continue;
    // The first empty line of a report comes right after its mass balance, so stopping there drops
    // that line and the closing rule.
    if (s.empty()) break;
    l.push_back(s);
  }
  return l;
}

// Runs the inspector on the run's flow data; the exit code of its stop, or 0.
int inspect(flowcase::RealRun& r, const flowcase::RealModel& m) {
  // celdat may load other steps into r.f, so a test that looks at the flow data afterwards sees
  // the step loaded last.
  return r.exit_code([&] { partrack::celdat(r.s, m.g, m.t, m.zone, r.d.cbf, r.f); });
}

// The inspector's listing lines of a fresh run replaying `recorded` (steady models read step
// (1, 1) directly, transient ones from a CBF of every step).
Lines replayed(const flowcase::RealModel& m, const std::string& recorded) {
  flowcase::RealRun r(m);
  // A steady model is not asked for a step, so its data must already be loaded. A transient one
  // needs a composite file, from which celdat loads the step the answers name.
  if (m.t.STEADY != 0) {
    r.read_direct(m);
  } else {
    r.build_cbf(m);
  }
  r.replay(recorded);
  // EXPECT is needed here because a GoogleTest ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_EQ(inspect(r, m), 0) << r.rig.con.out();
  return inspector_lines(r.rig.listing_lines());
}

TEST(CeldatRecorded, SteadyCellsReplayedWriteTheirExactReports) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("steady_well");
  flowcase::RealRun r(m);
  r.read_direct(m);
  // Cells are given as column, row, layer, so 7 5 1 is reported as ROW 5, COLUMN 7. Both y and Y
  // ask for another cell, and n ends the inspector.
  r.replay("@RESPONSE:\n7 5 1\n@RESPONSE:\ny\n@RESPONSE:\n1 3 1\n@RESPONSE:\nY\n@RESPONSE:\n23 23 3\n@RESPONSE:\nn\n");
  ASSERT_EQ(inspect(r, m), 0) << r.rig.con.out();
  // Just one opening pair is expected, as each report brings its own closing empty line and rule.
  EXPECT_EQ(inspector_lines(r.rig.listing_lines()),
            join({{"", kRule}, kSteadyRecharged, kSteadyConstantHead, kSteadyInactive}));
  EXPECT_EQ(r.rig.con.out(), "");  // batch: the reports go to the listing file only
}

TEST(CeldatRecorded, TransientStepTypedIsShownRecordedAndReplaysToTheSameListing) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("transient");
  Lines typed_listing;
  std::string recorded;
  {
    // The typed order is step, cell, then whether to go on. Step (3, 2) is cumulative step 7 of
    // the file, which here holds all nine.
    flowcase::RealRun r(m, "3 2\n11 10 1\nn\n");
    r.build_cbf(m);
    r.record();
    ASSERT_EQ(inspect(r, m), 0) << r.rig.con.out();
    typed_listing = inspector_lines(r.rig.listing_lines());
    EXPECT_EQ(typed_listing, join({{"", kRule}, kTransientWellLayer1}));
    EXPECT_EQ(console_lines(r.rig.con.out()), join({{kStepPrompt, kCellPrompt},
                                                    on_console(kTransientWellLayer1),
                                                    {"  DO YOU WANT TO CHECK DATA FOR ANOTHER CELL ?"}}));
    recorded = r.recorded();
    // Each question is kept as a line starting with an asterisk, followed by the response mark
    // padded with ten blanks and then the answer. The exact text is checked because the same
    // string is replayed below.
    EXPECT_EQ(recorded,
              "* ENTER: STRESS PERIOD & TIME STEP NUMBER\n@RESPONSE:          \n3 2\n"
              "* ENTER J I K COORDINATES OF CELL:  J   I   K\n@RESPONSE:          \n11 10 1\n"
              "*  DO YOU WANT TO CHECK DATA FOR ANOTHER CELL ?\n@RESPONSE:          \nn\n");
  }
  // A fresh run fed with the recorded answers must give the same listing as the typed one, which
  // closes the loop from keyboard to file and back.
  EXPECT_EQ(replayed(m, recorded), typed_listing);
}

TEST(CeldatRecorded, StepMissingFromTheCbfIsNamedAndTriedAgainWhenAskedAgain) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("transient");
  // The CBF holds periods 2 (from step 3) and 3; interactive, so the message is also shown.
  flowcase::RealRun r(m, "1 1\n11 10 1\ny\n1 1\n11 10 1\ny\n3 2\n11 10 1\nn\n");
  // The stored range starts at period 2 step 3, so (1, 1) is a valid step of the model that the
  // file does not hold.
  r.build_cbf(m, "2 3 3 4\n");
  ASSERT_EQ(inspect(r, m), 0) << r.rig.con.out();
  const std::string missing = " PERIOD    1 STEP    1 NOT INCLUDED IN CBF.";
  // The message is expected twice: a failed load must not be remembered as the current step, or
  // the second request for (1, 1) would show a report of whatever data were in memory.
  EXPECT_EQ(inspector_lines(r.rig.listing_lines()), join({{"", kRule, missing, missing}, kTransientWellLayer1}));
  const Lines ask = {"  DO YOU WANT TO CHECK DATA FOR ANOTHER CELL ?"};
  const Lines asked = {kStepPrompt, kCellPrompt};
  // The message follows the cell prompt, which shows that the step is loaded only after both
  // questions are answered.
  EXPECT_EQ(console_lines(r.rig.con.out()),
            join({asked, {missing}, ask, asked, {missing}, ask, asked, on_console(kTransientWellLayer1), ask}));
}

// A period of 0, or a step of 0, is cumulative step 0, which no CBF holds: the inspector's first
// cell must try to load it and report it missing, not show the data loaded before it.
TEST(CeldatRecorded, StepNumberedZeroIsNotIncludedInTheCbf) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("transient");
  // In the first case the period is zero and in the second the step; the message must repeat the
  // numbers as answered and not the cumulative step.
  const std::pair<const char*, const char*> cases[] = {{"0 1", " PERIOD    0 STEP    1 NOT INCLUDED IN CBF."},
                                                       {"1 0", " PERIOD    1 STEP    0 NOT INCLUDED IN CBF."}};
  for (const auto& [answer, missing] : cases) {
    SCOPED_TRACE(answer);
    flowcase::RealRun r(m);
    r.build_cbf(m);
    r.replay(std::string("@RESPONSE:\n") + answer + "\n@RESPONSE:\n11 10 1\n@RESPONSE:\nn\n");
    ASSERT_EQ(inspect(r, m), 0) << r.rig.con.out();
    // The listing ends with the message. A report after it would mean that data already in memory
    // were shown for a step that was never loaded.
    EXPECT_EQ(inspector_lines(r.rig.listing_lines()), (Lines{"", kRule, missing}));
  }
}

// Answers from a list; `hook` runs before answer number `at` (0-based) is handed over.
class HookConsole final : public common::Console {
 public:
  // at counts every answer, including steps and y/n replies. The hook is the test's way to change
  // shared data at a known point inside one call of celdat.
  HookConsole(Lines answers, size_t at, std::function<void()> hook)
      : answers_(std::move(answers)), at_(at), hook_(std::move(hook)) {}
  bool read_line(std::string& line) override {
    // The hook runs before the end of the list is checked, and once for an index inside the list,
    // since next_ then moves past it.
    if (next_ == at_) hook_();
    if (next_ >= answers_.size()) return false;
    line = answers_[next_++];
    return true;
  }
  void write_out(std::string_view text) override { out.append(text); }
  void write_err(std::string_view) override {}
  std::string out;

 private:
  Lines answers_;
  size_t at_, next_ = 0;
  std::function<void()> hook_;
};

TEST(CeldatRecorded, TheStepLoadedLastIsNotLoadedAgainForTheNextCell) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("transient");
  flowcase::RealRun r(m);
  r.build_cbf(m);
  // Between the two cells of step (3, 2) the loaded data change; a reload would undo that.
  HookConsole con({"3 2", "11 10 1", "y", "3 2", "11 10 1", "y", "3 3", "11 10 1", "n"}, 4,
                  [&] { r.f.QSS[r.f.cell(11, 10, 1)] = 1000.0f; });
  // The new session swaps in the hook console but keeps the run's units, prompt state and
  // registry, so the reports still go to the listing file that r.rig reads back.
  partrack::Session s{common::Io{con, r.rig.units}, r.s.prompt, r.s.registry, {}, {}};
  ASSERT_EQ(r.exit_code([&] { partrack::celdat(s, m.g, m.t, m.zone, r.d.cbf, r.f); }), 0) << con.out;
  // Counting from 0, answer 4 is the cell typed after the second "3 2". Loading waits for the
  // cell, so the hook changes QSS before celdat decides whether to load the step again.
  const Lines sources = lines_with(inspector_lines(r.rig.listing_lines()), {"        NET SOURCES"});
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0], "        NET SOURCES =   2.99982E+00         NET SINKS =   0.00000E+00");
  // The changed value of 1000 shows up only if step (3, 2) was kept in memory; a reload would
  // bring back 2.99982.
  EXPECT_EQ(sources[1], "        NET SOURCES =   1.00000E+03         NET SINKS =   0.00000E+00");
  EXPECT_EQ(sources[2].find("1.00000E+03"), std::string::npos);  // another step is loaded
}

TEST(CeldatRecorded, PeriodOutsideTheTableStopsTheRun) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("transient");
  // The model has three periods and period 2 has four steps, so both answers lie past the table.
  // That stops the run, unlike a period or step of 0, which is reported as missing and lets the
  // inspector go on.
  for (const char* answer : {"4 1", "2 5"}) {
    SCOPED_TRACE(answer);
    flowcase::RealRun r(m);
    r.build_cbf(m);
    r.replay(std::string("@RESPONSE:\n") + answer + "\n@RESPONSE:\n11 10 1\n@RESPONSE:\nn\n");
    EXPECT_NE(inspect(r, m), 0);
    const std::string msg = " ERROR COMPUTING TIME STEP NUMBER IN ROUTINE <GETSTP>. STOP.";
    // The stop message must be the last line of the listing, so no report may follow it.
    EXPECT_EQ(r.rig.listing_lines().back(), msg);
    EXPECT_NE(r.rig.con.out().find(msg + "\n"), std::string::npos);
  }
}

TEST(CellQuestion, CellOutsideTheGridIsAskedAgainAtTheKeyboardAndOnlyTheGoodOneRecorded) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("steady_well");
  std::string recorded;
  Lines typed_listing;
  {
    // Four cells are read from five lines: "7 5" is one number short, so the reader goes on to the
    // next line and gets 7 5 -1. Commas separate numbers as well as blanks do, which makes 7,5,1
    // the first cell inside the grid.
    flowcase::RealRun r(m, "26 5 1\n7 0 1\n7 5\n-1\n7,5,1\nn\n");
    r.read_direct(m);
    r.record();
    ASSERT_EQ(inspect(r, m), 0) << r.rig.con.out();
    const std::string grid = " IS OUTSIDE THE GRID OF 25 COLUMNS, 25 ROWS AND 3 LAYERS.";
    EXPECT_EQ(console_lines(r.rig.con.out()),
              join({{kCellPrompt, " CELL J I K = 26 5 1" + grid, kCellPrompt, " CELL J I K = 7 0 1" + grid, kCellPrompt,
                     " CELL J I K = 7 5 -1" + grid, kCellPrompt},
                    on_console(kSteadyRecharged),
                    {"  DO YOU WANT TO CHECK DATA FOR ANOTHER CELL ?"}}));
    typed_listing = inspector_lines(r.rig.listing_lines());
    EXPECT_EQ(typed_listing, join({{"", kRule}, kSteadyRecharged}));
    recorded = r.recorded();
    // The rejected cells leave no trace in the recording, and the accepted one is written with
    // blanks although it was typed with commas. A replay therefore never meets a bad cell.
    EXPECT_EQ(recorded,
              "* ENTER J I K COORDINATES OF CELL:  J   I   K\n@RESPONSE:          \n7 5 1\n"
              "*  DO YOU WANT TO CHECK DATA FOR ANOTHER CELL ?\n@RESPONSE:          \nn\n");
  }
  EXPECT_EQ(replayed(m, recorded), typed_listing);
}

TEST(CellQuestion, CellOutsideTheGridStopsABatchRunNamingTheCellAndTheGrid) {
  GWT_REQUIRE_FLOWCASES();
  const flowcase::RealModel m = flowcase::real_model("steady_well");
  // Covers a layer past the last, a column of 0, a row past the last, and a cell with two bad
  // indices. The large column number also checks that the message prints values in full.
  for (const char* cell : {"7 5 4", "0 1 1", "1 26 1", "99999999 1 -5"}) {
    SCOPED_TRACE(cell);
    flowcase::RealRun r(m);
    r.read_direct(m);
    r.replay(std::string("@RESPONSE:\n") + cell + "\n@RESPONSE:\nn\n");
    int32_t J = 0, I = 0, K = 0;
    // The question is called directly here, without celdat around it, so the result depends only
    // on the grid and the replayed answer.
    EXPECT_NE(r.exit_code(
                  [&] { partrack::get_cell_indices(r.s, "ENTER THE CELL INDICES:  J  I  K", "2.1.26", m.g, J, I, K); }),
              0);
    const std::string msg =
        std::string(" CELL J I K = ") + cell + " IS OUTSIDE THE GRID OF 25 COLUMNS, 25 ROWS AND 3 LAYERS. STOP.";
    // A batch run prints no prompt, so the message is all the console holds. It ends in STOP
    // because there is nobody to ask again.
    EXPECT_EQ(r.rig.con.out(), msg + "\n");
    EXPECT_EQ(r.rig.listing_lines().back(), msg);
  }
}

// A hand-made grid: two columns of 10 x 20, layers of 10 over a confining bed of 5 (porosity
// 0.1) over a layer of 10, porosity 0.2.
struct SmallGrid : trackfix::Fixture {
  // One zone number per cell; cell_report multiplies the cell code by it to get the IBOUND it
  // shows.
  std::vector<int32_t> zone;
  SmallGrid() : trackfix::Fixture(shape()) { zone.assign(g.cells(), 4); }
  // Static because the base class is constructed from its result, before any member of SmallGrid
  // exists. Heights run from layer 2 at 0 to 10, through the bed at 10 to 15, to layer 1 at 15 to
  // 25.
  static trackfix::Shape shape() {
    trackfix::Shape s;
    s.ncol = 2;
    s.dx = 10.0f;
    s.dy = 20.0f;
    s.layer_dz = {10.0f, 10.0f};
    s.bed_dz = {5.0f};
    s.porosity = 0.2f;
    s.bed_porosity = 0.1f;
    return s;
  }
  // The listing is flushed before it is read back, or lines still in the buffer would be missed.
  // It is not cleared, so a second call on the same object returns the lines of both reports.
  Lines report(int32_t j, int32_t i, int32_t k) {
    common::ScriptedConsole con;
    common::Io io{con, units};
    partrack::cell_report(io, g, f, zone, j, i, k, partrack::ReportStep{}, kListing, false);
    units.flush_all();
    return testsupport::read_lines(listing_path);
  }
};

TEST(CellReport, ConfiningBedBelowTheLayerIsReported) {
  SmallGrid t;
  // The flow through the top of layer 2 is also the flow through the bottom of layer 1. Over the
  // 10 x 20 face it gives V5 = -4 / (200 * 0.2) = -0.1 in the layer and VZ = -4 / (200 * 0.1) =
  // -0.2 in the less porous bed.
  t.qz(1, 1, 2) = -4.0f;  // out through the bottom of (1, 1, 1) into the bed
  // A negative x flow on the face shared with column 2 brings 4 into the cell, which balances the
  // 4 leaving below and makes the percent error zero.
  t.qx(2, 1, 1) = -4.0f;  // in from column 2
  EXPECT_EQ(lines_with(t.report(1, 1, 1), {" IBOUND=", " Z1=", " Z(FACES", " PERCENT", " CONFINING", "  THICKNESS"}),
            (Lines{" IBOUND=      4 HEAD=    0.25000E+02 POROSITY= 0.200",
                   " Z1=    0.15000E+02 Z2=    0.25000E+02 (Z2-Z1)=    0.10000E+02",
                   " Z(FACES 5&6): Q5= -4.00000E+00 Q6=  0.00000E+00 V5= -1.000E-01 V6=  0.000E+00",
                   " PERCENT ERROR =   0.00000",
                   " CONFINING BED:", "  THICKNESS =  5.00000E+00  POROSITY =  1.00000E-01  VZ = -2.00000E-01"}));
  EXPECT_TRUE(lines_with(t.report(1, 1, 2), {" CONFINING"}).size() == 1);  // only the first report's
}

TEST(CellReport, ShownCodeSinkMarksZeroThicknessAndCodeZero) {
  // One set-up of cell (1, 1, 1) with the lines expected from it. The zone stands last with a
  // default of 4, so only the case that needs another value has to give one.
  struct Case {
    const char* what;
    int32_t ibound;
    int32_t laycon;
    float head;
    Lines expect;
    int32_t zone = 4;
  };
  // The sink mark is a factor of 1000: -1000 becomes -1 and shows as -1 * 4 = -4, and 2000 becomes
  // 2 and shows as 8. A code of 999 in zone 2,000,000,000 gives 1.998e12, too wide for the
  // seven-character field. With a full thickness of 10, V1 = 3 / (20 * 10 * 0.2) = 0.075. With the
  // head at the layer bottom the side face has no area, so V1 is set to 0, while V5 = 2 / (200 *
  // 0.2) = 0.05 does not depend on thickness.
  const Case cases[] = {
      {"sink-marked constant head: the mark taken back, times the zone",
       -1000,
       0,
       25.0f,
       {" IBOUND=     -4 HEAD=    0.25000E+02 POROSITY= 0.200",
        " Z1=    0.15000E+02 Z2=    0.25000E+02 (Z2-Z1)=    0.10000E+02",
        " X(FACES 1&2): Q1=  3.00000E+00 Q2=  0.00000E+00 V1=  7.500E-02 V2=  0.000E+00",
        " Z(FACES 5&6): Q5=  2.00000E+00 Q6=  0.00000E+00 V5=  5.000E-02 V6=  0.000E+00"}},
      {"head at the bottom of a water-table layer: no lateral velocity",
       2000,
       1,
       15.0f,
       {" IBOUND=      8 HEAD=    0.15000E+02 POROSITY= 0.200",
        " Z1=    0.15000E+02 Z2=    0.15000E+02 (Z2-Z1)=    0.00000E+00",
        " X(FACES 1&2): Q1=  3.00000E+00 Q2=  0.00000E+00 V1=  0.000E+00 V2=  0.000E+00",
        " Z(FACES 5&6): Q5=  2.00000E+00 Q6=  0.00000E+00 V5=  5.000E-02 V6=  0.000E+00"}},
      {"code 0: lateral flows as stored, no vertical flow",
       0,
       3,
       30.0f,
       {" IBOUND=      0 HEAD=    0.30000E+02 POROSITY= 0.200",
        " Z1=    0.15000E+02 Z2=    0.25000E+02 (Z2-Z1)=    0.10000E+02",
        " X(FACES 1&2): Q1=  3.00000E+00 Q2=  0.00000E+00 V1=  7.500E-02 V2=  0.000E+00",
        " Z(FACES 5&6): Q5=  0.00000E+00 Q6=  0.00000E+00 V5=  0.000E+00 V6=  0.000E+00"}},
      {"a damaged cell type times a large zone: a field of asterisks",
       999,
       0,
       25.0f,
       {" IBOUND=******* HEAD=    0.25000E+02 POROSITY= 0.200",
        " Z1=    0.15000E+02 Z2=    0.25000E+02 (Z2-Z1)=    0.10000E+02",
        " X(FACES 1&2): Q1=  3.00000E+00 Q2=  0.00000E+00 V1=  7.500E-02 V2=  0.000E+00",
        " Z(FACES 5&6): Q5=  2.00000E+00 Q6=  0.00000E+00 V5=  5.000E-02 V6=  0.000E+00"},
       2'000'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new grid for each case keeps the listing to one report and undoes the changes of the case
    // before.
    SmallGrid t;
    t.zone[t.g.cell(1, 1, 1)] = c.zone;
    t.f.IBOUND[t.g.cell(1, 1, 1)] = c.ibound;
    t.g.LAYCON[0] = c.laycon;
    t.head(1, 1, 1) = c.head;
    t.qx(1, 1, 1) = 3.0f;
    // Sets the bottom face of the inspected cell, shown as Q5, through the top face of the cell
    // below it.
    t.qz(1, 1, 2) = 2.0f;
    EXPECT_EQ(lines_with(t.report(1, 1, 1), {" IBOUND=", " Z1=", " X(FACES", " Z(FACES"}), c.expect);
  }
}

}  // namespace
