// The discretization file: both passes into the shared records, the listing echo against a
// golden listing, every message of the file's checks, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "partrack/flowdata/dis.h"
#include "tests/support/dis_fixture.h"

namespace {

using namespace partrack;
using testsupport::DisFile;
using testsupport::UnitHarness;
using Lines = std::vector<std::string>;

// Unit numbers for the input and the listing. Files are opened on these units first, and the
// reader is then given only the numbers. The expected texts below spell out unit 11, as in "ON
// UNIT  11", so another value for kDis also means editing the golden listing and the error
// messages.
constexpr int kDis = 11, kOut = 97;

// One reading of one discretization text: the constructor opens both units, read() fills grid,
// steps and laycbd, and listing() or all_output() then gives the text that was written. Tests with
// several cases build a new one per case, so no records or listing lines carry over.
struct DisRun : UnitHarness {
  GridModel grid;
  TimeStepTable steps;
  std::vector<int32_t> laycbd;

  explicit DisRun(const std::string& text) {
    open_text(kDis, "model.dis", text);
    open_new(kOut, "summary.pth");
  }
  int read() {
    // A stop inside read_dis comes back as a nonzero exit code and a complete reading as 0, so a
    // test can go on to look at the listing after a fatal message.
    return exit_code([&] { read_dis(io, kDis, kOut, grid, steps, laycbd); });
  }
  Lines listing() { return lines("summary.pth"); }
  // Console text first, then the listing lines with their newlines put back. A search in the
  // result finds a message whichever of the two it went to, and failed assertions print it to show
  // why a reading stopped.
  std::string all_output() {
    std::string all = con.out();
    for (const std::string& l : listing()) all += l + "\n";
    return all;
  }
};

// Each value is computed from its index and not by repeated addition, so rounding does not build
// up along the series. series(12, 70, -0.5) runs from 70 down to 70 - 0.5 * 11 = 64.5.
std::vector<float> series(size_t n, float first, float step) {
  std::vector<float> v(n);
  for (size_t k = 0; k < n; ++k) v[k] = first + step * static_cast<float>(k);
  return v;
}

// Splits at newlines and keeps empty pieces, so blank listing lines count in a comparison. The
// piece after the last newline is kept too: "a\n" gives "a" and "", and an empty text gives one
// empty line.
Lines split_lines(std::string_view text) {
  Lines out;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
    out.emplace_back(text.substr(start, nl - start));
  out.emplace_back(text.substr(start));
  return out;
}

// The raw string starts with a newline, so its first line is empty, as the listing's first line
// must be. The newline before the closing delimiter likewise gives an empty last line. Blanks at
// line ends are part of the expected text, so an editor that strips them breaks the comparison.
// Arrays appear after scaling: the bottom of layer 2 starts at 40.00, from 80 in the file times
// 0.5.
constexpr std::string_view kGoldenListing = R"(
 DISCRETIZATION INPUT DATA READ FROM UNIT 11
 # test model: 2 layers, a confining bed below layer 1
 #second comment
    2 LAYERS         2 ROWS        12 COLUMNS
   2 STRESS PERIOD(S) IN SIMULATION
 MODEL TIME UNIT IS DAYS
 MODEL LENGTH UNIT IS METERS
 Confining bed flag for each layer:
   1   0



                               DELR
 READING ON UNIT  11 WITH FORMAT: (10F8.2)
   100.00       100.00       50.000       50.000       25.000    
   25.000       12.500       12.500       25.000       50.000    
   100.00       200.00    



                               DELC
 READING ON UNIT  11 WITH FORMAT: (FREE)
   100.00       50.000    

 TOP ELEVATION OF LAYER 1 =   100.0000    

 OPENING FILE ON UNIT  91:
 bottom one.txt



           MODEL LAYER BOTTOM EL.   FOR LAYER   1
 READING ON UNIT  91 WITH FORMAT: (FREE)

            1           2           3           4           5           6           7           8           9          10
           11          12
 ------------------------------------------------------------------------------------------------------------------------
0  1    70.00       69.50       69.00       68.50       68.00       67.50       67.00       66.50       66.00       65.50    
        65.00       64.50    
0  2    69.00       68.50       68.00       67.50       67.00       66.50       66.00       65.50       65.00       64.50    
        64.00       63.50    



           BOT. EL. OF QUASI-3D BED FOR LAYER   1
 READING BINARY ON UNIT  33

           1          2          3          4          5          6          7          8          9         10         11
          12
 -------------------------------------------------------------------------------------------------------------------------
0  1    65.0       64.8       64.7       64.6       64.4       64.2       64.1       64.0       63.8       63.7       63.5    
        63.3    
0  2    63.2       63.0       62.9       62.8       62.6       62.5       62.3       62.2       62.0       61.8       61.7    
        61.5    



           MODEL LAYER BOTTOM EL.   FOR LAYER   2
 READING ON UNIT  11 WITH FORMAT: (12F6.1)

           1       2       3       4       5       6       7       8       9      10      11      12
 ---------------------------------------------------------------------------------------------------
0  1    40.00   39.50   39.00   38.50   38.00   37.50   37.00   36.50   36.00   35.50   35.00   34.50
0  2    34.00   33.50   33.00   32.50   32.00   31.50   31.00   30.50   30.00   29.50   29.00   28.50


 STRESS PERIOD     LENGTH       TIME STEPS     MULTIPLIER FOR DELT    SS FLAG
 ----------------------------------------------------------------------------
        1         1.000000          1                    1.000         SS
        2         364.0000          3                    1.200         TR

 COMBINED STEADY-STATE AND TRANSIENT SIMULATION

)";

// Every control-record form: an explicit format over two lines, the fixed-column form on the
// file's own unit, a constant, an OPEN/CLOSE file with a blank in its name, a binary array on an
// EXTERNAL unit and a scaled explicit format; print codes of the G, F and one-dimensional forms.
TEST(Dis, EveryControlRecordFormAndTheGoldenListing) {
  // The widths add up to 750, which is the last column edge expected below.
  const std::vector<float> delr{100, 100, 50, 50, 25, 25, 12.5f, 12.5f, 25, 50, 100, 200};
  std::vector<float> bot1 = series(12, 70.0f, -0.5f);
  const std::vector<float> bot1b = series(12, 69.0f, -0.5f);
  // Arrays are stored row after row. The first 12 values are row 1 (70 down to 64.5), the next 12
  // are row 2 (69 down to 63.5).
  bot1.insert(bot1.end(), bot1b.begin(), bot1b.end());
  std::vector<float> bed = series(24, 65.0f, -0.15f);
  // Whole numbers, because the (12F6.1) text keeps one decimal and the comparison further down is
  // exact. Halving them by the multiplier loses nothing either.
  std::vector<float> bot2raw = series(24, 80.0f, -1.0f);
  // The arrays must follow in reading order: DELR, DELC, top of layer 1, bottom of layer 1, the
  // bed below it, bottom of layer 2. DELC is written as 50 and 25 with multiplier 2, hence 100 and
  // 50 in the grid. The first period line has a lower-case flag and trailing words, both of which
  // the reader must accept.
  const std::string text = DisFile()
                               .comment(" test model: 2 layers, a confining bed below layer 1")
                               .comment("second comment")
                               .dims(2, 2, 12, 2, 4, 2)
                               .flags({1, 0})
                               .internal_fixed(delr, "(10F8.2)", 10, 8, 2, 1.0f, 1)
                               .fixed(kDis, 2.0f, "(FREE)", 0)
                               .values({50.0f, 25.0f})
                               .constant(100.0f)
                               .open_close("bottom one.txt", 1.0f, "(FREE)", 12)
                               .external(33, 1.0f, "(BINARY)", 1)
                               .internal_fixed(bot2raw, "(12F6.1)", 12, 6, 1, 0.5f, 4)
                               .line("1. 1 1. ss   steady first")
                               .period(364.0f, 3, 1.2f, "TR")
                               .text();
  DisRun r(text);
  // The OPEN/CLOSE record gives a bare file name, so the run has to take place in the directory
  // where that file is saved.
  testsupport::WorkingDirectory cwd(r.dir.path());
  DisFile open_close_values;
  // The OPEN/CLOSE file holds array values alone, one call for each row. Its control record stays
  // in the main file.
  open_close_values.values(std::vector<float>(bot1.begin(), bot1.begin() + 12), 12)
      .values(std::vector<float>(bot1.begin() + 12, bot1.end()), 12);
  open_close_values.save(r.path("bottom one.txt"));
  // An EXTERNAL record refers to a unit that is already open, so the test opens 33 itself before
  // reading. The OPEN/CLOSE file, in contrast, is opened by the reader, on unit 91.
  r.open_bytes(33, "bed.bin", testsupport::binary_array(bed, 12, 2));
  ASSERT_EQ(r.read(), 0) << r.all_output();

  EXPECT_EQ(r.grid.NLAY, 2);
  EXPECT_EQ(r.grid.NROW, 2);
  EXPECT_EQ(r.grid.NCOL, 12);
  EXPECT_EQ(r.grid.NCBD, 1);
  EXPECT_EQ(r.grid.DELR, delr);
  EXPECT_EQ(r.grid.DELC, (std::vector<float>{100.0f, 50.0f}));
  EXPECT_EQ(r.grid.XEDGE.back(), 750.0f);
  // Row edges count down from the far side: row 1 starts at 100 + 50 = 150 and row 2 at 150 - 100
  // = 50.
  EXPECT_EQ(r.grid.YEDGE, (std::vector<float>{150.0f, 50.0f}));
  // Layer 1 owns bed number 1; 0 marks a layer without a bed below it.
  EXPECT_EQ(r.grid.CBINDEX, (std::vector<int32_t>{1, 0}));
  // Elevations are stored layer after layer, 2 x 12 = 24 cells each, so the constant top of layer
  // 1 fills the first 24 places.
  std::vector<float> top(24, 100.0f);
  top.insert(top.end(), bed.begin(), bed.end());  // the top of layer 2 is the bed's bottom
  EXPECT_EQ(r.grid.TOPELEV, top);
  std::vector<float> bot = bot1;
  for (float v : bot2raw) bot.push_back(0.5f * v);
  EXPECT_EQ(r.grid.BOTELEV, bot);
  EXPECT_EQ(r.steps.NPER, 2);
  EXPECT_EQ(r.steps.PERIODLEN, (std::vector<float>{1.0f, 364.0f}));
  EXPECT_EQ(r.steps.NSTEP, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(r.steps.TSMULT, (std::vector<float>{1.0f, 1.2f}));
  EXPECT_EQ(r.steps.ISSFLG, (std::vector<int32_t>{1, 0}));
  // One transient period is enough to clear the indicator, even though the first period is steady.
  EXPECT_EQ(r.steps.STEADY, 0);
  // The unit used for an OPEN/CLOSE file must be closed again once its array has been read.
  EXPECT_FALSE(r.units.is_open(91));

  // Trailing blanks belong to the G fields.
  EXPECT_EQ(r.listing(), split_lines(kGoldenListing));
}

// A one-cell, one-layer file up to its stress-period lines.
DisFile one_cell(int nper, int itmuni = 4, int lenuni = 2) {
  DisFile d;
  // The four constants are DELR, DELC, the top of the layer and its bottom, so the cell reaches
  // from 5 down to 0. The period lines are left to the caller, who must add as many as nper says.
  d.dims(1, 1, 1, nper, itmuni, lenuni).flags({0}).constant(10.0f).constant(10.0f).constant(5.0f).constant(0.0f);
  return d;
}

// The listing lines after the stress-period table's head (the period lines and what follows).
Lines after_period_head(const Lines& listing) {
  // The length of 77 tells the rule under the period table from the longer dashed rules above
  // printed arrays, which start the same way.
  for (size_t n = 0; n < listing.size(); ++n)
    if (listing[n].rfind(" ------", 0) == 0 && listing[n].size() == 77) return Lines(listing.begin() + n + 1, listing.end());
  // Without a period table the result is empty, and the callers' size checks then fail.
  return {};
}

TEST(Dis, SimulationKindAndSteadyIndicator) {
  struct Case {
    std::vector<std::string> periods;
    std::string kind;
    int32_t steady;
  };
  // The indicator is 1 only where all periods are steady. With no periods at all the simulation
  // counts as combined and the indicator is 0.
  const Case cases[] = {
      {{"1. 1 1. SS", "0. 1 1. ss"}, " STEADY-STATE SIMULATION", 1},  // lower case, and a steady period of length 0
      {{"10. 2 1. TR", "5 1 1 tr"}, " TRANSIENT SIMULATION", 0},
      {{"10. 2 1. TR", "1 1 1 SS"}, " COMBINED STEADY-STATE AND TRANSIENT SIMULATION", 0},
      {{}, " COMBINED STEADY-STATE AND TRANSIENT SIMULATION", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The count in the header is taken from the list of period lines, so the two cannot disagree.
    DisFile d = one_cell(static_cast<int>(c.periods.size()));
    for (const std::string& p : c.periods) d.line(p);
    DisRun r(d.text());
    ASSERT_EQ(r.read(), 0) << r.all_output();
    EXPECT_EQ(r.steps.STEADY, c.steady);
    const Lines tail = after_period_head(r.listing());
    // One line for each period, then four more: a blank, the kind of simulation and two empty
    // ones, the last being the piece after the final newline.
    ASSERT_EQ(tail.size(), c.periods.size() + 4);
    EXPECT_EQ(Lines(tail.end() - 4, tail.end()), (Lines{"", c.kind, "", ""}));
  }
}

TEST(Dis, AThousandStressPeriodsAreAccepted) {
  // 1000 is the largest count accepted; EveryMessageStopsTheRun has 1001 refused.
  DisRun r(testsupport::simple_dis(1, 1, 1, 10.0f, 10.0f, 5.0f, 5.0f,
                                   std::vector<testsupport::PeriodLine>(1000, {1.0f, 1, 1.0f, "SS"})));
  ASSERT_EQ(r.read(), 0) << r.all_output();
  EXPECT_EQ(r.steps.NPER, 1000);
  // The count's field is I3, too narrow for the largest count accepted.
  EXPECT_EQ(r.listing()[3], " *** STRESS PERIOD(S) IN SIMULATION");
  EXPECT_EQ(after_period_head(r.listing()).size(), 1004u);
}

TEST(Dis, UnitCodesOutOfRangeAreUndefined) {
  // The pairs lie above the known codes, at zero and below zero, so a table lookup without checks
  // at both ends would show up here.
  for (auto [itmuni, lenuni] : {std::pair{7, 9}, std::pair{0, 0}, std::pair{-1, -3}}) {
    DisRun r(one_cell(1, itmuni, lenuni).line("1 1 1 SS").text());
    ASSERT_EQ(r.read(), 0);
    const Lines l = r.listing();
    EXPECT_EQ(l[4], " MODEL TIME UNIT IS UNDEFINED");
    EXPECT_EQ(l[5], " MODEL LENGTH UNIT IS UNDEFINED");
  }
  const char* time_units[] = {"SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"};
  const char* length_units[] = {"FEET", "METERS", "CENTIMETERS"};
  for (int code = 1; code <= 5; ++code) {
    // Only three length codes exist, so time codes 4 and 5 are paired with length code 0, which
    // must read as UNDEFINED.
    DisRun r(one_cell(1, code, code <= 3 ? code : 0).line("1 1 1 SS").text());
    ASSERT_EQ(r.read(), 0);
    const Lines l = r.listing();
    EXPECT_EQ(l[4], std::string(" MODEL TIME UNIT IS ") + time_units[code - 1]);
    EXPECT_EQ(l[5], std::string(" MODEL LENGTH UNIT IS ") + (code <= 3 ? length_units[code - 1] : "UNDEFINED"));
  }
}

TEST(Dis, ConfiningBedsIndexAndSlabs) {
  // Flags 1, 0, 1, 0: beds below layers 1 and 3 are read; the slab below layer 2 copies its bottom.
  DisRun r(DisFile()
               .dims(4, 1, 2, 1)
               .flags({1, 0, 1, 0})
               .constant(1.0f)
               .constant(1.0f)
               .constant(100.0f)
               .constant(90.0f)   // bottom of layer 1
               .constant(85.0f)   // bed below layer 1
               .constant(70.0f)   // bottom of layer 2
               .constant(60.0f)   // bottom of layer 3
               .constant(55.0f)   // bed below layer 3
               .constant(40.0f)   // bottom of layer 4
               .line("1 1 1 SS")
               .text());
  ASSERT_EQ(r.read(), 0) << r.all_output();
  EXPECT_EQ(r.grid.NCBD, 2);
  // Beds are numbered in the order of their layers, not by layer number: the bed below layer 3 is
  // the second one and gets index 2.
  EXPECT_EQ(r.grid.CBINDEX, (std::vector<int32_t>{1, 0, 2, 0}));
  // Two columns per layer. Layers 2 and 4 start at the bottom of the bed above them (85 and 55),
  // while layer 3 starts directly at the bottom of layer 2 (70).
  EXPECT_EQ(r.grid.TOPELEV, (std::vector<float>{100, 100, 85, 85, 70, 70, 55, 55}));
  EXPECT_EQ(r.grid.BOTELEV, (std::vector<float>{90, 90, 70, 70, 60, 60, 40, 40}));
  const Lines l = r.listing();
  EXPECT_NE(std::find(l.begin(), l.end(), " BOT. EL. OF QUASI-3D BED =   85.00000     FOR LAYER   1"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), " BOT. EL. OF QUASI-3D BED =   55.00000     FOR LAYER   3"), l.end());
}

TEST(Dis, FlagOfTheLastLayerIsIgnored) {
  // The last layer's flag is 1, but the file holds no bed array for it. A reader that honoured the
  // flag would take the period line for an array's control record.
  DisRun r(DisFile().dims(2, 1, 1, 1).flags({0, 1}).constant(1.0f).constant(1.0f).constant(10.0f)
               .constant(5.0f).constant(0.0f).line("1 1 1 SS").text());
  ASSERT_EQ(r.read(), 0) << r.all_output();
  EXPECT_EQ(r.laycbd, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(r.grid.NCBD, 0);
  EXPECT_EQ(r.grid.TOPELEV, (std::vector<float>{10.0f, 5.0f}));
  const Lines l = r.listing();
  EXPECT_EQ(l[6], " Confining bed flag for each layer:");
  EXPECT_EQ(l[7], "   0   0");
}

TEST(Dis, FlagsOverSeveralLinesAndTwentyToAListingLine) {
  DisFile d;
  // The 23 flags are spread as 10 + 5 + 8, separated by blanks or commas, so reading must go on
  // over line ends until each layer has its flag.
  d.dims(23, 1, 1, 1).line("1 0 0 0 0 0 0 0 0 0").line("0,0,0,0,0").line("0 0 0 0 0 0 0 1");
  // In order: DELR, DELC, the top at 100, the bottom of layer 1 at 99 and its bed at 98. The loop
  // adds the bottoms of layers 2 to 23, from 96 down to 54.
  d.constant(1.0f).constant(1.0f).constant(100.0f).constant(99.0f).constant(98.0f);
  for (int k = 2; k <= 23; ++k) d.constant(100.0f - 2.0f * static_cast<float>(k));
  d.line("1 1 1 SS");
  DisRun r(d.text());
  ASSERT_EQ(r.read(), 0) << r.all_output();
  EXPECT_EQ(r.grid.NCBD, 1);  // the last layer's flag is dropped
  const Lines l = r.listing();
  std::string first = "   1";
  for (int k = 0; k < 19; ++k) first += "   0";
  EXPECT_EQ(l[7], first);
  // Twenty flags fill the line before, which leaves three. The last was 1 in the file and is
  // listed as 0.
  EXPECT_EQ(l[8], "   0   0   0");
}

TEST(Dis, RecordedModel) {
  GWT_REQUIRE_FLOWCASES();
  UnitHarness h;
  h.open_text(kDis, "steady_well.dis",
              testsupport::read_file(testsupport::flowcases_dir() / "steady_well" / "steady_well.dis"));
  h.open_new(kOut, "summary.pth");
  GridModel g;
  TimeStepTable t;
  std::vector<int32_t> laycbd;
  ASSERT_EQ(h.exit_code([&] { read_dis(h.io, kDis, kOut, g, t, laycbd); }), 0) << h.con.out();
  // The widths mirror around the middle 20 and serve for both directions, so the last column edge
  // and the first row edge are both the full sum, 2610.
  const std::vector<float> widths{200, 200, 200, 200, 150, 100, 75, 50, 40, 30, 25, 25, 20,
                                  25,  25,  30,  40,  50,  75,  100, 150, 200, 200, 200, 200};
  EXPECT_EQ(g.NLAY, 3);
  EXPECT_EQ(g.DELR, widths);
  EXPECT_EQ(g.DELC, widths);
  EXPECT_EQ(g.XEDGE.back(), 2610.0f);
  EXPECT_EQ(g.YEDGE.front(), 2610.0f);
  EXPECT_EQ(g.TOPELEV[0], 100.0f);
  // cell() counts from 1 and takes the layer last, so (25, 25, 3) is the last cell of the grid.
  EXPECT_EQ(g.TOPELEV[g.cell(1, 1, 2)], 75.0f);
  EXPECT_EQ(g.BOTELEV[g.cell(25, 25, 3)], 0.0f);
  EXPECT_EQ(t.STEADY, 1);
  const Lines l = h.lines("summary.pth");
  EXPECT_EQ(l[2], " # steady_well: 3 layers 25x25, variable DELR/DELC refined toward centre");
  EXPECT_EQ(l[3], "    3 LAYERS        25 ROWS        25 COLUMNS");
}

// An input that must stop the run, with the text it must leave. expect_each_stops compares
// `expect` with whole consecutive lines at the end of the listing; DamagedFiles uses the same
// field for fragments that may stand anywhere in the listing or console output.
struct FatalCase {
  const char* what;
  std::string text;
  Lines expect;  // consecutive lines the listing must hold
};

// Each case stops the run, and its listing file ends with the expected lines.
template <size_t N>
void expect_each_stops(const FatalCase (&cases)[N]) {
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    DisRun r(c.text);
    EXPECT_NE(r.read(), 0);
    const Lines l = r.listing();
    auto at = std::search(l.begin(), l.end(), c.expect.begin(), c.expect.end());
    EXPECT_NE(at, l.end()) << r.all_output();
    // The distance is only taken after a match, since moving past end() would be undefined. The
    // matched lines must also be the last ones, which shows that nothing more was listed after the
    // message.
    if (at != l.end()) {
      EXPECT_EQ(at + static_cast<long>(c.expect.size()), l.end()) << "lines after the message";
    }
  }
}

TEST(Dis, EveryMessageStopsTheRun) {
  auto periods = [](const std::string& line) { return one_cell(1).line(line).text(); };
  // Several lines break more than one rule, to fix the order of the checks: step count, then
  // multiplier, then negative length. "-1. 0 0. TR" must report the missing time step, and "-1. 1
  // -1. SS" the multiplier.
  const FatalCase cases[] = {
      {"too many stress periods", one_cell(1001).text(),
       {"    1 LAYERS         1 ROWS         1 COLUMNS", " *** STRESS PERIOD(S) IN SIMULATION",
        " THE MAXIMUM NUMBER OF STRESS PERIODS IS:  1000", " ABORTING BECAUSE THE MAXIMUM IS EXCEEDED"}},
      {"flag word", periods("1. 1 1. XX"), {" SSFLAG MUST BE EITHER \"SS\" OR \"TR\" -- STOP EXECUTION (GLOBALRP)"}},
      {"missing flag word", periods("1. 1 1."), {" SSFLAG MUST BE EITHER \"SS\" OR \"TR\" -- STOP EXECUTION (GLOBALRP)"}},
      {"no time step", periods("1. 0 1. SS"),
       {"        1         1.000000          0                    1.000         SS", "",
        " THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD"}},
      {"checks in order", periods("-1. 0 0. TR"), {"", " THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD"}},
      {"zero-length transient period", periods("0. 1 1. TR"),
       {"", " PERLEN MUST NOT BE 0.0 FOR TRANSIENT STRESS PERIODS"}},
      {"multiplier", periods("1. 1 0. SS"), {"", " TSMULT MUST BE GREATER THAN 0.0"}},
      {"negative multiplier before negative length", periods("-1. 1 -1. SS"), {"", " TSMULT MUST BE GREATER THAN 0.0"}},
      {"negative length", periods("-1. 1 1. SS"), {"", " PERLEN CANNOT BE LESS THAN 0.0 FOR ANY STRESS PERIOD"}},
  };
  expect_each_stops(cases);
}

TEST(Dis, NoDiscretizationUnit) {
  UnitHarness h;
  h.open_new(kOut, "summary.pth");
  std::vector<int32_t> laycbd;
  int32_t ncbd = 0, ncbd2 = 0, ncol = 0, nrow = 0, nlay = 0, nper = 0;
  // Unit 0 means that no discretization file was given. The call must stop before reading, and its
  // message is the only line in the listing.
  EXPECT_NE(h.exit_code([&] { dis2al(h.io, 0, kOut, laycbd, ncbd, ncbd2, ncol, nrow, nlay, nper); }), 0);
  EXPECT_EQ(h.lines("summary.pth"), Lines{" DIS file must be specified for AQUIVEX to run"});
}

// Damaged files end with a message that names what is wrong, never with a crash or a huge
// allocation.
TEST(Dis, DamagedFiles) {
  // The cuts below search this text: "CONSTANT 0." is the bottom array, and the last "1 1 1 SS" is
  // the second of two announced periods. If a search text were not found, substr would keep the
  // whole file and the reading would succeed, failing the case.
  const std::string good = one_cell(2).line("1 1 1 SS").line("1 1 1 SS").text();
  // Dimensions have to be refused before arrays are sized from them. 1000 x 1000 x 1000 is 20
  // times the limit of 50,000,000 cells, and the product of three times 2147483647 does not even
  // fit 64 bits, so a plain multiplication could wrap to an acceptable number.
  const FatalCase cases[] = {
      {"empty file", "", {"END OF FILE", "model.dis"}},
      {"comments only", "# nothing else\n", {"END OF FILE"}},
      {"truncated in the arrays", good.substr(0, good.find("CONSTANT 0.")), {"END OF FILE"}},
      {"truncated in the periods", good.substr(0, good.rfind("1 1 1 SS")), {"END OF FILE"}},
      {"no flags", "1 1 1 1\n", {"END OF FILE"}},
      {"a billion cells", "1000 1000 1000 1\n0\n",
       {"INVALID GRID DIMENSIONS IN DISCRETIZATION FILE:       1000 LAYERS       1000 ROWS       1000 COLUMNS",
        "AT MOST 50000000 CELLS"}},
      {"dimensions whose product overflows", "2147483647 2147483647 2147483647 1\n", {"INVALID GRID DIMENSIONS"}},
      {"no layers", "0 1 1 1\n", {"INVALID GRID DIMENSIONS", "EACH MUST BE AT LEAST 1"}},
      {"negative columns", "1 1 -5 1\n", {"INVALID GRID DIMENSIONS"}},
      {"negative stress periods", "1 1 1 -2\n0\n", {"INVALID NUMBER OF STRESS PERIODS IN DISCRETIZATION FILE:         -2"}},
      {"word in the dimensions", "1 1 x 1\n", {"FILE UNIT  11 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"}},
      {"word in a period line", one_cell(1).line("1 one 1 SS").text(), {"ERROR CONVERTING \"one\" TO AN INTEGER"}},
      {"fewer values than columns", DisFile().dims(1, 1, 3, 1).flags({0}).internal({1.0f, 2.0f}).text(),
       {"ERROR READING DELR ON UNIT  11: END OF FILE"}},
      {"binary array shorter than its header says",
       DisFile().dims(1, 2, 2, 1).flags({0}).constant(1.0f).constant(1.0f).external(33, 1.0f, "(BINARY)", -1).text(),
       {"ERROR READING TOP ELEVATION OF LAYER 1 ON UNIT  33: END OF FILE", "short.bin"}},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    DisRun r(c.text);
    // The header announces 2 x 2 values but three follow. The file is opened for each case, though
    // only the last one refers to unit 33.
    r.open_bytes(33, "short.bin", testsupport::binary_array({1.0f, 2.0f, 3.0f}, 2, 2));
    EXPECT_NE(r.read(), 0);
    const std::string all = r.all_output();
    for (const std::string& e : c.expect) EXPECT_NE(all.find(e), std::string::npos) << all;
  }
}

}  // namespace

namespace {

// A damaged period line of 2,147,483,647 time steps would make the time-step summary write one
// listing line per step (about 165 GB): periods and the whole simulation are bounded far beyond
// what any flow model has, 100,000 steps in one period and 1,000,000 in all.
TEST(Dis, TimeStepsBeyondAnyModelAreRefused) {
  // Repeats one period line n times, so the announced count and the lines agree and only the
  // number of steps can be refused.
  auto periods = [](int n, const std::string& line) {
    DisFile d = one_cell(n);
    for (int p = 0; p < n; ++p) d.line(line);
    return d.text();
  };
  // The total is checked as periods are read: ten periods of 100,000 make exactly 1,000,000 and
  // pass, so the message names period 11 and the sum 1,100,000. In the first case the period line
  // is listed before the refusal, with asterisks because ten digits do not fit the count's field.
  const FatalCase cases[] = {
      {"a period of 2,147,483,647 steps", periods(1, "1. 2147483647 1. TR"),
       {"        1         1.000000    *******                    1.000         TR", "",
        " STRESS PERIOD 1 HAS 2147483647 TIME STEPS: AT MOST 100000 ARE ACCEPTED IN ONE PERIOD"}},
      {"a period of 100,001 steps", one_cell(2).line("1. 1 1. TR").line("1. 100001 1. TR").text(),
       {"", " STRESS PERIOD 2 HAS 100001 TIME STEPS: AT MOST 100000 ARE ACCEPTED IN ONE PERIOD"}},
      {"more than 1,000,000 steps in all", periods(11, "1. 100000 1. TR"),
       {"", " STRESS PERIOD 11 HAS 100000 TIME STEPS, WHICH BRING THE SIMULATION TO 1100000: AT MOST 1000000 ARE "
            "ACCEPTED IN ALL"}},
  };
  expect_each_stops(cases);
  // Exactly at the bounds the file is read.
  DisRun r(periods(10, "1. 100000 1. TR"));
  // Both limits are inclusive: each period has 100,000 steps and the ten together 1,000,000.
  EXPECT_EQ(r.read(), 0) << r.all_output();
  EXPECT_EQ(r.steps.NSTEP[9], 100000);
}

}  // namespace
