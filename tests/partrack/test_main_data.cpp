// The records of the main data file: record 1 with its defaults, the options line, LAYCON, IBOUND
// with the zone codes, the porosities, TSTART with the time-step summary, and every message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/rundef/main_data.h"
#include "tests/support/flow_rig.h"

namespace {

using partrack::MainDataOptions;
using partrack::MainDataRecord1;

// The readers share this unit number, so each one takes up the text where the one before it
// stopped. Messages print it right-aligned, as in "UNIT  11".
constexpr int kMain = 11;

// One main data text with the session, grid and time-step table its readers fill. The rig has to
// stay declared before the session: members are initialised in declaration order, and the session
// is built from rig.io.
struct MainRun {
  testsupport::FlowRig rig;
  partrack::Session s;
  partrack::GridModel g;
  partrack::TimeStepTable t;
  std::vector<int32_t> zone;

  explicit MainRun(const std::string& text) : s{rig.io, {}, {}, {}, {}} { rig.open_text(kMain, "main.dat", text); }
  // Sets by hand the grid sizes that the readers need beforehand. An empty cbindex stands for no
  // confining beds and becomes one zero per layer; otherwise the caller gives one entry per layer.
  void grid(int32_t nc, int32_t nr, int32_t nl, std::vector<int32_t> cbindex = {}) {
    g.NCOL = nc;
    g.NROW = nr;
    g.NLAY = nl;
    g.CBINDEX = cbindex.empty() ? std::vector<int32_t>(static_cast<size_t>(nl), 0) : cbindex;
    g.NCBD = 0;
    // A positive entry adds one, however large its bed number, so {0, 1, 0, 0} gives NCBD 1.
    for (int32_t c : g.CBINDEX) g.NCBD += c > 0;
  }
};

// Blanks and commas both separate the values. A size or particle count that is zero, negative or
// left out falls back to its default, and the two flags come out as 0 or 1.
TEST(MainData, RecordOneDefaultsAndOptions) {
  struct Case {
    const char* line;
    int64_t maxsiz;
    float hnoflo, hdry;
    int32_t particles, irchtp, ievttp;
    const char* listing;
  };
  // In the second line the particle count 100 is kept, while 2 and -3 both become flag 1. In the
  // third, -4 and -5 give way to 15,000,000 and 500,000.
  const Case cases[] = {
      {"0 1e30 -1e30", 15'000'000, 1e30f, -1e30f, 500'000, 0, 0, "  IRCHTP=  0      IEVTTP=  0"},
      {"5000, 999., -1, 100, 2, -3", 5000, 999.0f, -1.0f, 100, 1, 1, "  IRCHTP=  1      IEVTTP=  1"},
      {"-4 1 2 -5 0 1", 15'000'000, 1.0f, 2.0f, 500'000, 0, 1, "  IRCHTP=  0      IEVTTP=  1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MainRun r(std::string(c.line) + "\n");
    MainDataRecord1 rec;
    partrack::read_main_record1(r.s, kMain, rec);
    EXPECT_EQ(rec.MAXSIZ, c.maxsiz);
    EXPECT_EQ(rec.HNOFLO, c.hnoflo);
    EXPECT_EQ(rec.HDRY, c.hdry);
    EXPECT_EQ(rec.max_particles, c.particles);
    EXPECT_EQ(rec.IRCHTP, c.irchtp);
    EXPECT_EQ(rec.IEVTTP, c.ievttp);
    EXPECT_EQ(r.rig.listing_lines(), std::vector<std::string>{c.listing});
  }
}

TEST(MainData, RecordOneFaults) {
  {
    // Two values only: the first three have no default to fall back on together, so a line that
    // ends before HDRY stops the run, with the message on the console.
    MainRun r("15000000 1e30\n");
    MainDataRecord1 rec;
    r.rig.expect_stop([&] { partrack::read_main_record1(r.s, kMain, rec); }, {});
    EXPECT_EQ(r.rig.con.out(), " You must enter a value for HDRY in the main data file. Stop.\n");
  }
  {
    MainRun r("15000000 x1 -1\n");
    MainDataRecord1 rec;
    r.rig.expect_stop([&] { partrack::read_main_record1(r.s, kMain, rec); },
                      {" FILE UNIT  11 : ERROR CONVERTING \"x1\" TO A REAL NUMBER IN LINE:"});
  }
  {
    MainRun r("");
    MainDataRecord1 rec;
    r.rig.expect_stop([&] { partrack::read_main_record1(r.s, kMain, rec); }, {" ERROR READING FILE ON UNIT  11: END OF FILE"});
  }
}

// The words are found anywhere in the line, in either case and even run together.
TEST(MainData, OptionsLine) {
  struct Case {
    const char* line;
    int32_t nrow;
    bool xsection;
    int32_t format;
  };
  // COMPACT alone gives format 1, and BINARY together with COMPACT gives 2. The lines with
  // XSECTION are paired with one row, since more rows would stop the run.
  const Case cases[] = {{"", 3, false, 0},
                        {"COMPACT", 3, false, 1},
                        {"output: binary, compact", 3, false, 2},
                        {"xsection compact", 1, true, 1},
                        {"  XSECTIONBINARYCOMPACT", 1, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MainRun r(std::string(c.line) + "\n");
    MainDataOptions opt;
    partrack::read_main_options(r.s, kMain, c.nrow, opt);
    EXPECT_EQ(opt.xsection, c.xsection);
    EXPECT_EQ(opt.output_format, c.format);
  }
  MainRun r("XSECTION\n");
  MainDataOptions opt;
  r.rig.expect_stop([&] { partrack::read_main_options(r.s, kMain, 2, opt); },
                    {" <XSECTION> WAS SPECIFIED FOR A MODEL WITH MORE THAN 1 ROW. STOP."});
}

TEST(MainData, LayconIboundZonesAndPorosity) {
  // 2 columns, 1 row, 4 layers; a confining bed below layer 2 (bed 1).
  MainRun r(
      "1 0\n2\n3\n"                                  // LAYCON over three lines
      "INTERNAL 1 (FREE) -1\n-5 0\n"                 // layer 1
      "INTERNAL 1 (FREE) -1\n999 -999\n"             // layer 2
      "CONSTANT 0\n"                                 // layer 3 (LAYCON 2): zone 1
      "INTERNAL 1 (FREE) -1\n0 7\n"                  // layer 4 (LAYCON 3)
      "CONSTANT 0.25\nCONSTANT 0.30\nINTERNAL 1.0 (FREE) -1\n0.1 0.2\nCONSTANT 0.35\nCONSTANT 0.4\n");
  r.grid(2, 1, 4, {0, 1, 0, 0});
  std::vector<int32_t> read;
  // The vector receives the codes as they stand in the file, while the grid keeps 3 for each of
  // the codes 1, 2 and 3. Both are needed, because read_ibound takes the codes as read.
  partrack::read_laycon(r.s, kMain, r.g, read);
  EXPECT_EQ(read, (std::vector<int32_t>{1, 0, 2, 3}));
  EXPECT_EQ(r.g.LAYCON, (std::vector<int32_t>{3, 0, 3, 3}));
  partrack::read_ibound(r.s, kMain, false, read, r.g, r.zone);
  // IBOUND keeps just the sign, and the size of the number becomes the zone: -5 gives -1 and zone
  // 5. A zero in these layers with a nonzero LAYCON gives zone 1.
  EXPECT_EQ(r.g.IBOUND, (std::vector<int32_t>{-1, 0, 1, -1, 0, 0, 0, 1}));
  EXPECT_EQ(r.zone, (std::vector<int32_t>{5, 1, 999, 999, 1, 1, 1, 7}));
  partrack::read_porosity(r.s, kMain, r.g);
  // The file gives the bed's porosity right after layer 2, but the grid stores beds behind all the
  // layers. The values 0.1 and 0.2 therefore land at indexes 8 and 9, after 4 layers of 2 cells.
  EXPECT_EQ(r.g.POROSITY, (std::vector<float>{0.25f, 0.25f, 0.30f, 0.30f, 0.35f, 0.35f, 0.4f, 0.4f, 0.1f, 0.2f}));
  const auto lines = r.rig.listing_lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "  ");
  EXPECT_EQ(lines[1], " LAYCON (LAYER TYPE CODES):");
  EXPECT_EQ(lines[2], "  1  0  2  3");
}

TEST(MainData, LayconListsTwentyFiveToALine) {
  std::string text;
  // The codes run 1, 2, 3, 0 and over again, so layers 26 and 27 have 2 and 3, which is what the
  // second line of codes must show.
  for (int k = 1; k <= 27; ++k) text += std::to_string(k % 4) + " ";
  MainRun r(text + "\n");
  r.grid(1, 1, 27);
  std::vector<int32_t> read;
  partrack::read_laycon(r.s, kMain, r.g, read);
  const auto lines = r.rig.listing_lines();
  ASSERT_EQ(lines.size(), 4u);
  // 25 codes of three characters each; the two lines before are the blank one and the heading.
  EXPECT_EQ(lines[2].size(), 75u);
  EXPECT_EQ(lines[3], "  2  3");
}

TEST(MainData, CrossSectionIboundAndTheLimitOf999) {
  {
    // For a cross section one array holds the whole grid, with a line for each layer, so a single
    // control line serves both layers. With LAYCON 0 the zero cell keeps zone 0.
    MainRun r("INTERNAL 1 (FREE) -1\n1 -2 3\n0 4 -6\n");
    r.grid(3, 1, 2);
    partrack::read_ibound(r.s, kMain, true, {0, 0}, r.g, r.zone);
    EXPECT_EQ(r.g.IBOUND, (std::vector<int32_t>{1, -1, 1, 0, 1, -1}));
    EXPECT_EQ(r.zone, (std::vector<int32_t>{1, 2, 3, 0, 4, 6}));
  }
  // 999 passes in the test above, so 1000 is the first value refused. The lowest 32-bit integer
  // has no positive counterpart in its type, so a check that merely negated it would overflow.
  for (const char* v : {"1000", "-1000", "-2147483648"}) {
    SCOPED_TRACE(v);
    MainRun r(std::string("INTERNAL 1 (FREE) -1\n1 ") + v + "\n");
    r.grid(2, 1, 1);
    r.rig.expect_stop([&] { partrack::read_ibound(r.s, kMain, false, {0}, r.g, r.zone); },
                      {" VELTRAK requires the absolute value of IBOUND to be < 1000", " Stop."});
  }
}

// Records 2 to 6 in the order datin reads them (record 6 only for transient models).
void read_records_2_to_6(MainRun& r, MainDataOptions& opt) {
  partrack::read_main_options(r.s, kMain, r.g.NROW, opt);
  // These codes must travel from read_laycon to read_ibound; the grid's own LAYCON no longer tells
  // 1 and 2 from 3.
  std::vector<int32_t> laycon_read;
  partrack::read_laycon(r.s, kMain, r.g, laycon_read);
  partrack::read_ibound(r.s, kMain, opt.xsection, laycon_read, r.g, r.zone);
  partrack::read_porosity(r.s, kMain, r.g);
  // The caller sets STEADY beforehand, as it decides whether another record is taken from the
  // file.
  if (r.t.STEADY == 0) partrack::read_tstart(r.s, kMain, r.t);
}

TEST(MainData, TransientModelsReadTstartAndListTheTimeSteps) {
  // The empty first line is the options record, which must be present even when no option is
  // wanted.
  MainRun r("\n0\nCONSTANT 1\nCONSTANT 0.3\n10.0\n");
  r.grid(1, 1, 1);
  r.t.NPER = 2;
  r.t.PERIODLEN = {1.0f, 364.0f};
  r.t.NSTEP = {1, 3};
  // Period 2 starts with 364 * (1.2 - 1) / (1.2^3 - 1) = 100, and each later step is 1.2 times
  // longer: 120, then 144. Counted from TSTART 10, the steps end at 11, 111, 231 and 375.
  r.t.TSMULT = {1.0f, 1.2f};
  r.t.ISSFLG = {1, 0};
  r.t.STEADY = 0;
  MainDataOptions opt;
  read_records_2_to_6(r, opt);
  EXPECT_EQ(r.t.TSTART, 10.0f);
  const auto lines = r.rig.listing_lines();
  // The earlier readers list their own records first, so only the last eight lines are compared.
  const std::vector<std::string> tail(lines.end() - 8, lines.end());
  const std::vector<std::string> expected = {
      "",
      " TIME AT BEGINNING OF SIMULATION =   0.100000E+02",
      " TIME STEP SUMMARY:",
      " PERIOD   1 STEP   1: DELT =  0.100000E+01 TIME AT END OF STEP =  0.110000E+02",
      " PERIOD   2 STEP   1: DELT =  0.100000E+03 TIME AT END OF STEP =  0.111000E+03",
      " PERIOD   2 STEP   2: DELT =  0.120000E+03 TIME AT END OF STEP =  0.231000E+03",
      " PERIOD   2 STEP   3: DELT =  0.144000E+03 TIME AT END OF STEP =  0.375000E+03",
      ""};
  EXPECT_EQ(tail, expected);
}

TEST(MainData, SteadyModelsEndAfterThePorosities) {
  // The text ends with the porosity, so an attempt to read TSTART would meet the end of the file.
  MainRun r("\n0\nCONSTANT 1\nCONSTANT 0.3\n");
  r.grid(1, 1, 1);
  r.t.NPER = 1;
  r.t.STEADY = 1;
  MainDataOptions opt;
  read_records_2_to_6(r, opt);
  EXPECT_FALSE(r.rig.listing().find("TIME AT BEGINNING") != std::string::npos);
  EXPECT_EQ(r.g.POROSITY, std::vector<float>{0.3f});
  EXPECT_EQ(r.zone, std::vector<int32_t>{1});
}

}  // namespace

namespace {

TEST(MainData, GridSizeLinesAndTheStressPeriodCheck) {
  MainRun r("");
  r.grid(25, 20, 3, {1, 0, 0});
  partrack::list_grid_size(r.s, r.g);
  EXPECT_EQ(r.rig.listing_lines(), (std::vector<std::string>{"  ", "   25 COLUMNS   20 ROWS    3 LAYERS    1 CONFINING LAYERS",
                                                             " IGRID (GRID TYPE CODE) IS 0"}));
  // A steady model is cut down to one stress period, whereas a transient one with none stops the
  // run.
  r.t.STEADY = 1;
  r.t.NPER = 3;
  partrack::check_stress_periods(r.s, r.t);
  EXPECT_EQ(r.t.NPER, 1);
  r.t.STEADY = 0;
  r.t.NPER = 0;
  r.rig.expect_stop([&] { partrack::check_stress_periods(r.s, r.t); }, {});
  EXPECT_EQ(r.rig.con.out(), " NUMBER OF STRESS PERIODS (NPER) SET = 0 IN MAIN DATA FILE. STOP.\n");
}

}  // namespace
