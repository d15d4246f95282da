// The examples of docs/ run as the pages say: the name file, the main data file, the response
// file, the starting-locations and the time-point file of the documentation's example run.
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "partrack/flowdata/dis.h"
#include "partrack/rundef/main_data.h"
#include "tests/partrack/startup_fixture.h"
#include "tests/support/doc_examples.h"
#include "tests/support/flow_rig.h"

namespace {

using namespace startuptest;
using testsupport::read_lines;
using testsupport::TempDir;

// The folder of the example run: the flow model's files and the example files of every page.
void write_example_run(const TempDir& d) {
  testsupport::write_doc_model(d.path());
  for (const char* page : {"name-file.md", "main-data-file.md", "response-file.md", "starting-locations-file.md",
                           "time-point-file.md"})
    testsupport::write_doc_examples(page, d.path());
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The time points of the time-point page's example, in tracking time: n and the factor, then one
// point a line.
std::vector<float> doc_time_points() {
  std::istringstream in(testsupport::doc_examples("time-point-file.md").at("example.tim"));
  int n = 0;
  float factor = 0.0f;
  in >> n >> factor;
  std::vector<float> points;
  std::string line;
  std::getline(in, line);
  for (int m = 0; m < n && std::getline(in, line); ++m) points.push_back(std::stof(line) * factor);
  return points;
}

float field(const std::string& line, size_t first_column, size_t width) {
  return std::stof(line.substr(first_column - 1, width));
}

// The run summary of the example run, as the console and the end of the listing file show it:
// particle 2 stops in zone 2, particle 3 at the pumping well, 1 and 4 are still moving when the
// flow model's last step ends.
const std::vector<std::string> kExampleSummary = {
    " TRAVEL TIME SUMMARY FOR ALL PARTICLES:",
    " MINIMUM TRAVEL TIME =   9.89007E+01",
    " MAXIMUM TRAVEL TIME =   2.00000E+02",
    " AVERAGE TRAVEL TIME =   1.53926E+02",
    "   50.0% OF THE PARTICLES HAD TRAVEL TIMES LESS THAN THE AVERAGE TRAVEL TIME",
    "",
    "       2 PARTICLES REMAIN ACTIVE",
    "       1 PARTICLES STOPPED AT INTERNAL SINKS/SOURCES OR BOUNDARIES",
    "       1 PARTICLES STOPPED IN AN AUTOMATIC TERMINATION ZONE",
    "       0 PARTICLES WERE STRANDED IN INACTIVE CELLS",
    "       0 PARTICLES WERE NOT RELEASED",
    " -----",
    "       4 PARTICLES ACCOUNTED FOR OUT OF A TOTAL OF       4"};

TEST(DocsExamples, TheResponseFileReplaysTheRunUpToTheTracking) {
  TempDir d;
  write_example_run(d);
  auto r = run(d, {"example.rsp"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err << testsupport::read_file(d / "example.lst");
  // A batch replay shows the banner and, at the end, the run summary; nothing else.
  std::string console = " " + kBanner + "\n\n";
  for (const std::string& line : kExampleSummary) console += line + "\n";
  EXPECT_EQ(r.out, console);
  EXPECT_EQ(r.err, "");  // a normal end says nothing there
  const std::vector<std::string> start = {banner_field(),
                                          "",
                                          " FILE UNIT NUMBER  10 HAS BEEN CONNECTED TO <example.dis>",
                                          " FILE UNIT NUMBER -20 HAS BEEN CONNECTED TO <example.cbc>",
                                          " FILE UNIT NUMBER -30 HAS BEEN CONNECTED TO <example.hds>",
                                          " FILE UNIT NUMBER  40 HAS BEEN CONNECTED TO <example.dat>",
                                          " FILE UNIT NUMBER  41 HAS BEEN CONNECTED TO <porosity.txt>",
                                          " FILE UNIT NUMBER  50 WILL BE CONNECTED TO <example.cbf>",
                                          " FILE UNIT NUMBER  60 WILL BE CONNECTED TO <example.loc>",
                                          " FILE UNIT NUMBER  61 WILL BE CONNECTED TO <example.tim>",
                                          " FILE UNIT NUMBER  70 WILL BE CONNECTED TO <example.end>",
                                          " FILE UNIT NUMBER  71 WILL BE CONNECTED TO <example.ptl>",
                                          ""};
  const std::vector<std::string> listing = read_lines(d / "example.lst");
  ASSERT_GE(listing.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(listing.begin(), listing.begin() + static_cast<long>(start.size())), start);
  // Sizing, the main data file's records, the reference time answered, the composite budget
  // file of every step (record 7) and the four starting locations.
  for (const char* line : {"    3 LAYERS        10 ROWS        12 COLUMNS", "   3 STRESS PERIOD(S) IN SIMULATION",
                           "  IRCHTP=  0      IEVTTP=  0", " MAXIMUM NUMBER OF PARTICLES IS     1000",
                           " READING ON UNIT  40 WITH FORMAT: (12I3)", " READING ON UNIT  41 WITH FORMAT: (FREE)",
                           " TIME AT BEGINNING OF SIMULATION =   0.000000E+00", "     STRESS PERIOD =   2",
                           " READING FLOW PACKAGE BUDGET DATA FOR STRESS PERIOD    3 , TIME STEP    4 ...",
                           " NUMBER OF VALID PARTICLES =         4"})
    EXPECT_TRUE(has_line(listing, line)) << line;
  EXPECT_GT(fs::file_size(d / "example.cbf"), 0u);
}

// Records 1 to 6 of the main data file through the readers the run definition calls, on the
// units of the example's name file.
TEST(DocsExamples, TheMainDataFileIsReadAsThePageSays) {
  testsupport::FlowRig rig;
  write_example_run(rig.tmp);
  // "OPEN/CLOSE ibound2.txt" names its file relative to the working folder.
  const fs::path was = fs::current_path();
  fs::current_path(rig.tmp.path());
  partrack::Session s{rig.io, {}, {}, {}, {}};
  for (auto [unit, name] : {std::pair{10, "example.dis"}, {40, "example.dat"}, {41, "porosity.txt"}})
    ASSERT_TRUE(rig.units.open(unit, name, common::OpenStatus::Old, common::Form::Text));
  partrack::GridModel g;
  partrack::TimeStepTable t;
  std::vector<int32_t> laycbd, zone;
  partrack::MainDataRecord1 rec;
  partrack::MainDataOptions opt;
  int code = 0;
  try {
    partrack::read_dis(rig.io, 10, 97, g, t, laycbd);
    partrack::read_main_record1(s, 40, rec);
    std::vector<int32_t> laycon_read;
    partrack::read_main_options(s, 40, g.NROW, opt);
    partrack::read_laycon(s, 40, g, laycon_read);
    partrack::read_ibound(s, 40, opt.xsection, laycon_read, g, zone);
    partrack::read_porosity(s, 40, g);
    partrack::read_tstart(s, 40, t);
  } catch (const common::RunStopped& e) {
    code = e.exit_code;
  }
  fs::current_path(was);
  ASSERT_EQ(code, 0) << rig.con.out() << testsupport::read_file(rig.tmp / "summary.pth");
  EXPECT_EQ(rec.HNOFLO, 1.0e30f);
  EXPECT_EQ(rec.HDRY, -999.0f);
  EXPECT_EQ(rec.max_particles, 1000);
  EXPECT_EQ(opt.output_format, 1);
  EXPECT_EQ(g.LAYCON, (std::vector<int32_t>{3, 0, 0}));
  auto at = [&](int32_t j, int32_t i, int32_t k) { return g.cell(j, i, k); };
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t i = 1; i <= 10; ++i) {
      EXPECT_EQ(g.IBOUND[at(1, i, k)], -1);
      EXPECT_EQ(zone[at(1, i, k)], 1);
      EXPECT_EQ(zone[at(12, i, k)], k == 1 ? 2 : (k == 3 && i == 10 ? 0 : 1));
    }
  EXPECT_EQ(g.IBOUND[at(11, 10, 3)], 0);
  EXPECT_EQ(g.IBOUND[at(10, 10, 3)], 1);
  EXPECT_EQ(g.POROSITY[at(5, 5, 1)], 0.25f);
  EXPECT_EQ(g.POROSITY[at(5, 5, 2)], 0.30f);
  EXPECT_EQ(g.POROSITY[at(5, 5, 3)], 0.20f);
  EXPECT_EQ(t.TSTART, 0.0f);
}

// The whole example run: the time points are read, pathlines and endpoints written and every
// particle ends as the starting-locations page says.
TEST(DocsExamples, TheWholeExampleRunTracksItsParticles) {
  TempDir d;
  write_example_run(d);
  auto r = run(d, {"example.rsp"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err << testsupport::read_file(d / "example.lst");
  const std::vector<std::string> listing = read_lines(d / "example.lst");
  for (const char* line : {"  STARTING LOCATIONS HAVE BEEN READ FROM FILE", " NUMBER OF VALID PARTICLES =         4"})
    EXPECT_TRUE(has_line(listing, line)) << line;
  const std::vector<std::string> termination = {
      "  ******** PARTICLE TERMINATION INFORMATION",
      " PARTICLE      1    IS ACTIVE IN ROW   9, COL   2, LAY   1  TIME=  2.0000E+02",
      " PARTICLE      2  WAS STOPPED IN ROW   5, COL  12, LAY   1  TIME=  9.8901E+01",
      " PARTICLE      3        EXITS IN ROW   5, COL   6, LAY   2  TIME=  1.6680E+02",
      " PARTICLE      4    IS ACTIVE IN ROW   6, COL   6, LAY   1  TIME=  2.0000E+02",
      ""};
  std::vector<std::string> end_of_listing = termination;
  end_of_listing.insert(end_of_listing.end(), kExampleSummary.begin(), kExampleSummary.end());
  ASSERT_GE(listing.size(), end_of_listing.size());
  EXPECT_EQ(std::vector<std::string>(listing.end() - static_cast<long>(end_of_listing.size()), listing.end()),
            end_of_listing);

  // Compact endpoint records (COMPACT on the options line): final zone, final node, ..., the
  // termination code (10 * step + 1 terminated, + 2 in the stop zone, + 0 still moving).
  const std::vector<std::string> endpoints = read_lines(d / "example.end");
  ASSERT_EQ(endpoints.size(), 5u);
  EXPECT_EQ(endpoints[0], "@ [ " + kBanner + "(COMPACT)(TREF=   0.100000E+01 ) ]");
  const std::vector<std::pair<std::string, int>> ends = {{"  1     98", 90}, {"  2     60", 52}, {"  1    174", 81},
                                                         {"  1     66", 90}};
  for (size_t p = 0; p < ends.size(); ++p) {
    ASSERT_EQ(endpoints[p + 1].size(), 138u) << endpoints[p + 1];
    EXPECT_EQ(endpoints[p + 1].substr(0, 10), ends[p].first) << "particle " << p + 1;
    EXPECT_EQ(std::stoi(endpoints[p + 1].substr(119, 6)), ends[p].second) << "particle " << p + 1;
  }

  // The pathline points written at the time points of the time-point file carry the negated
  // time: at every point each particle then moving, particle 4 only from its release at 50 on
  // (a release at a time point belongs to the segment after it) and particle 2 not after its
  // stop at about 99.
  const std::vector<float> points = doc_time_points();
  ASSERT_EQ(points, (std::vector<float>{10.0f, 25.0f, 50.0f, 100.0f}));
  std::vector<std::pair<float, int>> at_points, expected;
  for (const std::string& line : read_lines(d / "example.ptl"))
    if (line.size() == 88 && field(line, 61, 12) < 0.0f)
      at_points.emplace_back(-field(line, 61, 12), std::stoi(line.substr(0, 7)));
  for (float t : points)
    for (int p : t < 99.0f ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 3, 4})
      expected.emplace_back(t, p);
  EXPECT_EQ(at_points, expected);
  EXPECT_GT(fs::file_size(d / "example.cbf"), 0u);
}

// The time-point file of the page in a time-series run: the example's dialogue with output mode
// 3 (which does not ask whether time points are wanted) and a time-series file in the name file.
// Every record falls on a time point of the file, in the step holding it, at the position the
// pathline run records for that time.
TEST(DocsExamples, TheTimePointFileSetsTheTimesOfATimeSeriesRun) {
  TempDir d;
  write_example_run(d);
  std::string rsp = testsupport::read_file(d / "example.rsp");
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = rsp.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    rsp.replace(at, from.size(), to);
  };
  replace("@RESPONSE: HELP LABEL = 2.1.6\n2\n", "@RESPONSE: HELP LABEL = 2.1.6\n3\n");
  replace("* DO YOU WANT TO COMPUTE LOCATIONS AT SPECIFIC POINTS IN TIME ?\n@RESPONSE: HELP LABEL = 2.1.43\ny\n", "");
  replace("example.nam", "series.nam");
  testsupport::write_file(d / "series.rsp", rsp);
  std::string nam = testsupport::read_file(d / "example.nam");
  const std::string pathline = "PATHLINE      71  example.ptl";
  ASSERT_NE(nam.find(pathline), std::string::npos);
  nam.replace(nam.find(pathline), pathline.size(), "TIME-SERIES   72  example.tsr");
  nam.replace(nam.find("example.lst"), 11, "series.lst");
  testsupport::write_file(d / "series.nam", nam);

  // The pathline run first, for the positions it records at the time points.
  ASSERT_EQ(run(d, {"example.rsp"}).exit_code, 0);
  std::map<std::pair<int, int>, std::string> pathline_xy;  // (time, particle) -> X and Y fields
  for (const std::string& line : read_lines(d / "example.ptl"))
    if (line.size() == 88 && field(line, 61, 12) < 0.0f)
      pathline_xy[{static_cast<int>(-field(line, 61, 12)), std::stoi(line.substr(0, 7))}] = line.substr(8, 25);

  auto r = run(d, {"series.rsp"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err << testsupport::read_file(d / "series.lst");
  EXPECT_TRUE(has_line(read_lines(d / "series.lst"), "       4 PARTICLES ACCOUNTED FOR OUT OF A TOTAL OF       4"));
  const std::vector<std::string> series = read_lines(d / "example.tsr");
  ASSERT_FALSE(series.empty());
  EXPECT_EQ(series[0], "@ [ " + kBanner + "(COMPACT)(TREF=   0.100000E+01 ) ]");
  const std::vector<float> points = doc_time_points();
  // Cumulative time steps: period 1 is step 1; period 2 (100 days, 4 steps, multiplier 1.2) ends
  // its steps at 18.6, 41.0, 67.8 and 100.
  const std::vector<int> steps = {2, 3, 4, 5};
  std::vector<std::pair<int, int>> records, expected = {{0, 1}, {0, 2}, {0, 3}};
  for (int n = 1; n <= 4; ++n)
    for (int p : n < 4 ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 3, 4}) expected.emplace_back(n, p);
  for (size_t m = 1; m < series.size(); ++m) {
    const std::string& line = series[m];
    ASSERT_EQ(line.size(), 93u) << line;
    const int n = std::stoi(line.substr(0, 4)), p = std::stoi(line.substr(5, 7));
    records.emplace_back(n, p);
    const float t = field(line, 74, 12);
    if (n == 0) {
      EXPECT_EQ(t, 0.0f) << line;
      continue;
    }
    ASSERT_LE(n, 4) << line;
    EXPECT_EQ(t, points[static_cast<size_t>(n - 1)]) << line;
    EXPECT_EQ(std::stoi(line.substr(86, 7)), steps[static_cast<size_t>(n - 1)]) << line;
    const auto same = pathline_xy.find({static_cast<int>(t), p});
    ASSERT_NE(same, pathline_xy.end()) << line;
    EXPECT_EQ(line.substr(21, 25), same->second) << line;
  }
  EXPECT_EQ(records, expected);
}

}  // namespace
