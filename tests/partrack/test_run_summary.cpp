// The run summary end to end: the report without any particle in the statistics, endpoints
// recorded only for the stop zone, the status lines of the first 1000 particles, and particles
// that were never released in endpoint and pathline mode.
#include <string>

#include "tests/partrack/tracking_run.h"

namespace {

using namespace trackrun;
using testsupport::TempDir;
using CH = flowmodel::ModelRecipe::ConstantHead;

// Flow along the rows of one or two layers, from the constant head of column 1 to that of the
// last column, which takes every particle that reaches it.
flowmodel::ModelRecipe rows_east(int32_t layers) {
  flowmodel::ModelRecipe r;
  r.ncol = 20;
  r.nrow = 3;
  r.nlay = layers;
  r.cell_size = 50.0;
  r.top = 20.0;
  r.botm = layers == 1 ? std::vector<double>{0.0} : std::vector<double>{10.0, 0.0};
  r.constant_head = CH::WestEast;
  r.ch_head = 100.0;
  r.ch_head_east = 90.0;
  return r;
}

RunPlan one_per_row(int32_t column) {
  RunPlan s;
  Subregion sub;
  sub.box = {column, column, 1, 3, 1, 1};
  s.subregions = {sub};
  return s;
}

std::vector<std::string> tail(const std::vector<std::string>& lines, size_t n) {
  return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

// Zone 2 upstream of the particles, endpoints recorded only for it: none is, and the report
// shows the statistics of no particle.
TEST(RunSummary, NoParticleInTheStatistics) {
  TempDir d;
  Model m = generated_model(rows_east(1), d.path(), "rows");
  m.ibound[m.cell(3, 1, 1)] = 2;
  RunPlan plan = one_per_row(10);
  plan.stop_zone = 2;
  plan.endpoint_option = 1;
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  EXPECT_TRUE(o.endpoints.empty());
  const std::vector<std::string> report = {
      "",
      " TRAVEL TIME SUMMARY FOR PARTICLES TERMINATING IN ZONE    2:",
      " MINIMUM TRAVEL TIME =   1.00000E+30",
      " MAXIMUM TRAVEL TIME =   0.00000E+00",
      " AVERAGE TRAVEL TIME =   0.00000E+00",
      "    0.0% OF THE PARTICLES HAD TRAVEL TIMES LESS THAN THE AVERAGE TRAVEL TIME",
      "",
      "       0 PARTICLES REMAIN ACTIVE",
      "       3 PARTICLES STOPPED AT INTERNAL SINKS/SOURCES OR BOUNDARIES",
      "       0 PARTICLES STOPPED IN AN AUTOMATIC TERMINATION ZONE",
      "       0 PARTICLES WERE STRANDED IN INACTIVE CELLS",
      "       0 PARTICLES WERE NOT RELEASED",
      " -----",
      "       3 PARTICLES ACCOUNTED FOR OUT OF A TOTAL OF       3"};
  EXPECT_EQ(tail(o.listing, report.size()), report);
  EXPECT_EQ(tail(o.console, report.size()), report);
}

// A silent run shows nothing on the console; the listing file has the summary all the same.
TEST(RunSummary, SilentRunReportsInTheListingFileOnly) {
  TempDir d;
  const Model m = generated_model(rows_east(1), d.path(), "rows");
  const RunPlan plan = one_per_row(10);
  RunFiles files;
  files.batch_words = "BATCH SILENT";
  const RunOutput o = run_tracking(d.path(), m, plan, files);
  ASSERT_EQ(o.result.exit_code, 0);
  EXPECT_EQ(o.result.out, "");
  ASSERT_TRUE(o.summary.has_value());
  EXPECT_EQ(o.summary->counts[1], 3);
}

// Zone 2 across the middle row: only the particle of that row stops there and gets an endpoint
// record and a travel time; the others are still counted.
TEST(RunSummary, RecordingOptionOneWritesOnlyTheParticlesStoppedInTheZone) {
  TempDir d;
  Model m = generated_model(rows_east(1), d.path(), "rows");
  m.ibound[m.cell(15, 2, 1)] = 2;
  RunPlan plan = one_per_row(5);
  plan.stop_zone = 2;
  plan.endpoint_option = 1;
  plan.form = kBinary;
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  ASSERT_EQ(o.endpoints.size(), 1u);
  const EndpointRecord& e = o.endpoints[0];
  EXPECT_EQ(e.icode, 12);
  EXPECT_EQ(e.izone, 2);
  EXPECT_EQ(cell3(e.j, e.i, e.k), cell3(15, 2, 1));
  EXPECT_EQ(o.summary->counts[1], 2);
  EXPECT_EQ(o.summary->counts[2], 1);
  EXPECT_EQ(o.summary->times[0], e_field(e.t, 13, 5)) << "the one travel time is the minimum";
  EXPECT_EQ(o.summary->times[2], e_field(e.t, 13, 5)) << "and the average";
  EXPECT_EQ(o.summary->percent, " 100.0");
}

TEST(RunSummary, StatusLinesForTheFirstThousandParticlesOnly) {
  TempDir d;
  const Model m = generated_model(rows_east(1), d.path(), "rows");
  RunPlan plan = one_per_row(4);
  plan.subregions[0].box = {4, 4, 2, 2, 1, 1};
  plan.subregions[0].inside = {7, 11, 13};  // 1001 particles
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  EXPECT_EQ(o.summary->total, 1001);
  EXPECT_EQ(status_lines(o.listing).size(), 1000u);
  EXPECT_EQ(std::count(o.listing.begin(), o.listing.end(), "  ******** PARTICLE TERMINATION INFORMATION"), 1);
}

// A confining bed below layer 1, and a particle whose local z lies in it: its elevation is below
// the cell, so it is never released. Endpoint mode leaves it out of the endpoint file, pathline
// mode writes it with code -2 and no release step; both count it as not released.
TEST(RunSummary, NeverReleasedParticleInEndpointAndPathlineMode) {
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "endpoints" : "pathlines");
    TempDir d;
    Model m = generated_model(rows_east(2), d.path(), "bed");
    std::string dis = testsupport::read_file(d / "bed.dis");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"0 0   LAYCBD", "1 0   LAYCBD"}, {"CONSTANT 10   BOTM layer 1", "CONSTANT 12   BOTM layer 1\nCONSTANT 10   BOTM bed"}}) {
      ASSERT_NE(dis.find(from), std::string::npos) << from;
      dis.replace(dis.find(from), from.size(), to);
    }
    testsupport::write_file(d / "bed.dis", dis);
    m.laycbd = {1, 0};
    testsupport::write_file(d / "start.loc", "2 2 1 0.5 0.5 0.5 0 0 0 0.0\n3 2 1 0.5 0.5 -0.5 0 0 0 10.0\n");
    RunPlan plan;
    plan.mode = mode;
    plan.locations_file = true;
    RunFiles files;
    files.locations = "start.loc";
    const RunOutput o = run_tracking(d.path(), m, plan, files);
    check_consistent(o, plan, m);
    EXPECT_EQ(o.summary->counts[4], 1);
    EXPECT_EQ(o.summary->accounted, 2);
    ASSERT_EQ(o.endpoints.size(), mode == 0 ? 1u : 2u);
    if (mode == 1) {
      EXPECT_EQ(o.endpoints[1].icode, -2);
      EXPECT_EQ(o.endpoints[1].kstp, 0);
      EXPECT_EQ(o.endpoints[1].tr, 10.0f);
      EXPECT_EQ(o.endpoints[1].zl, -0.5f);
    }
    const std::vector<StatusLine> st = status_lines(o.listing);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[1].category, -2);
  }
}

}  // namespace
