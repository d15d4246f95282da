// flowlog on the budget files of two real flow-model runs: the compact records of a steady run
// (list terms with an auxiliary value, layer-indicator recharge) and the full records of a
// transient run of nine time steps must be read to their exact end.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/flowlog/flowlog_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace flowlog_test;
using testsupport::read_file;
using testsupport::read_lines;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::write_file;

size_t count(const std::string& s, char c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

TEST(FlowlogFlowcases, SteadyWellCompactBudget) {
  GWT_REQUIRE_FLOWCASES();
  const auto dir = testsupport::flowcases_dir() / "steady_well";
  TempDir d;
  testsupport::fs::copy_file(dir / "steady_well.cbc", d / "well.cbc");
  // flowlog's discretization file starts with its dimension record: the comment line goes.
  std::string dis = read_file(dir / "steady_well.dis");
  write_file(d / "well.dis", dis.substr(dis.find('\n') + 1));
  write_file(d / "k.txt", "625*10\n");
  // Depth 200 is the top of row 2 (DELC of row 1 is 200): its simulated flow is the table value.
  write_file(d / "measured.txt", "TIME 1\nMULTIPLY 1\n200\n");
  RunResult r = run_flowlog(d, "results.txt\n13\n0\nwell.cbc\nmeasured.txt\nsim.txt\nwell.dis\n0\nk.txt\nt.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("   3 layers        25 rows        25 columns"), std::string::npos);
  std::vector<std::string> lines = read_lines(d / "results.txt");
  ASSERT_EQ(lines.size(), 8u + 25u);
  const char* types[] = {"    2", "    1", "    1", "    1", "    5", "    5", "    5", "    3"};
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(lines[k].substr(0, 5), types[k]) << k;
  for (size_t k = 8; k < lines.size(); ++k) EXPECT_EQ(count(lines[k], '\t'), 1u) << k;
  std::vector<std::string> sim = read_lines(d / "sim.txt");
  ASSERT_EQ(sim.size(), 1u);
  EXPECT_EQ(sim[0], "   200.00000    " + lines[8 + 1].substr(1));
  // T: K = 10 in every row, DELC summing to 2,610 m.
  EXPECT_EQ(read_file(d / "t.txt"), "   26100.0000000    \n");
}

TEST(FlowlogFlowcases, TransientFullBudgetOfNineSteps) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  testsupport::fs::copy_file(testsupport::flowcases_dir() / "transient" / "transient.cbc", d / "t.cbc");
  RunResult r = run_flowlog(d, "results.txt\n10\n5\nt.cbc\nnone.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> lines = read_lines(d / "results.txt");
  ASSERT_EQ(lines.size(), 20u);
  for (const std::string& l : lines) EXPECT_EQ(count(l, '\t'), 9u);
  // Row 1 lies above the pump intake (P = 5): nothing above it.
  std::string zeros;
  for (int k = 0; k < 9; ++k) zeros += "\t   0.0000000    ";
  EXPECT_EQ(lines[0], zeros);
}

}  // namespace

namespace {

// The flow model begins its discretization files with "#" comment lines: flowlog passes over them
// and gives the same results, simulated flows, transmissivity and echo as without them.
TEST(FlowlogFlowcases, CommentLinesBeforeTheDimensionRecord) {
  GWT_REQUIRE_FLOWCASES();
  struct Case {
    const char* model;
    const char* answers;  // column, pump row, then the files
  };
  const Case cases[] = {{"steady_well", "13\n0\n"}, {"transient", "10\n5\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const auto dir = testsupport::flowcases_dir() / c.model;
    const std::string dis = read_file(dir / (std::string(c.model) + ".dis"));
    ASSERT_EQ(dis[0], '#');
    std::string outputs[2];
    for (int with_comments = 0; with_comments < 2; ++with_comments) {
      TempDir d;
      testsupport::fs::copy_file(dir / (std::string(c.model) + ".cbc"), d / "m.cbc");
      std::string text = dis;
      if (with_comments) {
        text = "#\n# two more comment lines\n" + text;
      } else {
        while (text[0] == '#') text.erase(0, text.find('\n') + 1);
      }
      write_file(d / "m.dis", text);
      write_file(d / "k.txt", "10000*10\n");
      write_file(d / "measured.txt", "TIME 1\nMULTIPLY 1\n150\n250\n");
      RunResult r = run_flowlog(d, "results.txt\n" + std::string(c.answers) +
                                       "m.cbc\nmeasured.txt\nsim.txt\nm.dis\n0\nk.txt\nt.txt\n");
      ASSERT_EQ(r.exit_code, 0) << r.out;
      outputs[with_comments] = r.out + read_file(d / "results.txt") + read_file(d / "sim.txt") + read_file(d / "t.txt");
    }
    EXPECT_EQ(outputs[1], outputs[0]);
  }
}

}  // namespace
