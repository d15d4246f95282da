// gwview on damaged, truncated and mismatched files and on command-line errors: a clear message,
// exit status 1 (2 for the command line), and the output file left as it was, with no temporary
// file beside it. Also the help texts and the version.
#include <gtest/gtest.h>

#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;
using testsupport::read_file;
using testsupport::write_file;

struct ErrorCase {
  const char* name;
  // Prepares the files in `dir` (a steady_well run "run.*" in binary form, another of the
  // transient grid "other.*" in full form) and returns the arguments.
  std::vector<std::string> (*args)(const fs::path& dir);
  int exit_code;
  const char* message;
};

std::string cut(const fs::path& p, size_t bytes) {
  const std::string b = read_file(p);
  return b.substr(0, b.size() > bytes ? b.size() - bytes : 0);
}

const ErrorCase kCases[] = {
    {"truncated binary pathline file",
     [](const fs::path& d) {
       write_file(d / "cut.path", cut(d / "run.path", 5));
       return std::vector<std::string>{"plan", "steady_well.dis", "cut.path", "-o", "out.png"};
     },
     1, "gwview: cannot read 'cut.path': record 117 is cut short: the file ends 27 bytes into its 32"},
    {"truncated text line",
     [](const fs::path& d) {
       write_file(d / "cut.path", cut(d / "other.path", 20) + "\n");
       return std::vector<std::string>{"export", "csv", "transient.dis", "cut.path", "-o", "out.csv"};
     },
     1, "holds 76 characters; a pathline record of this form has 95"},
    {"pathline file of another grid",
     [](const fs::path&) {
       return std::vector<std::string>{"plan", "steady_well.dis", "other.path", "-o", "out.png"};
     },
     1, "gwview: 'other.path' does not fit the grid of the discretization file: line 2: y = 333.333 lies outside row 17"},
    {"endpoint file of another grid for the pathlines",
     [](const fs::path&) {
       return std::vector<std::string>{"plan", "steady_well.dis", "run.path", "--endpoints", "other.end", "-o", "out.png"};
     },
     1, "gwview: 'other.end' does not fit the grid"},
    {"a pathline file named as the endpoints",
     [](const fs::path&) {
       return std::vector<std::string>{"plan", "steady_well.dis", "run.path", "--endpoints", "run.path", "-o", "out.png"};
     },
     1, "gwview: 'run.path' is a pathline file, not an endpoint file"},
    {"not a file of partrack",
     [](const fs::path& d) {
       write_file(d / "notes.txt", std::string(100, 'n').append(1, '\n'));
       return std::vector<std::string>{"export", "vtk", "steady_well.dis", "notes.txt", "-o", "out.vtp"};
     },
     1, "its first record fits none of the endpoint, pathline and time-series layouts of this grid"},
    {"missing file",
     [](const fs::path&) {
       return std::vector<std::string>{"section", "steady_well.dis", "none.path", "--row", "3", "-o", "out.svg"};
     },
     1, "gwview: cannot open 'none.path': No such file or directory"},
    {"damaged discretization file",
     [](const fs::path& d) {
       std::string dis = read_file(d / "steady_well.dis");
       dis.replace(dis.find("CONSTANT 75"), 11, "CONSTANT x5");
       write_file(d / "bad.dis", dis);
       return std::vector<std::string>{"plan", "bad.dis", "run.path", "-o", "out.png"};
     },
     1, "gwview: cannot read the discretization file 'bad.dis':"},
    {"damaged main data file",
     [](const fs::path& d) {
       write_file(d / "bad.dat", "0 1.0E+30 -999.0\nTEXT\n1 0 0\nINTERNAL 1 (FREE) -1\n-1 1 1\n");
       return std::vector<std::string>{"plan", "steady_well.dis", "run.path", "--main", "bad.dat", "-o", "out.png"};
     },
     1, "gwview: cannot read the main data file 'bad.dat':"},
    {"flowlog results that are no table",
     [](const fs::path& d) {
       write_file(d / "results.txt", "\t   1.0000000    \n\t   2.0000000    \t   3.0000000    \n");
       return std::vector<std::string>{"flowlog", "results.txt", "-o", "out.svg"};
     },
     1, "gwview: cannot read the results file 'results.txt': row 2 of the table holds 2 values, not 1"},
    {"unknown verb", [](const fs::path&) { return std::vector<std::string>{"draw", "x"}; }, 2,
     "gwview: unknown verb 'draw'"},
    {"no output file",
     [](const fs::path&) { return std::vector<std::string>{"plan", "steady_well.dis", "run.path"}; }, 2,
     "gwview: no output file given (-o OUT)"},
    {"picture of unknown format",
     [](const fs::path&) { return std::vector<std::string>{"plan", "steady_well.dis", "run.path", "-o", "out.jpg"}; },
     2, "the output file's extension must be .png, .svg or .pdf"},
    {"layer beyond the grid",
     [](const fs::path&) {
       return std::vector<std::string>{"plan", "steady_well.dis", "run.path", "--layer", "4", "-o", "out.png"};
     },
     2, "gwview: --layer 4: the grid has 3 layers"},
    {"zone colours without the main data file",
     [](const fs::path&) {
       return std::vector<std::string>{"plan", "steady_well.dis", "run.path", "--color", "zone", "-o", "out.png"};
     },
     2, "--color zone needs the main data file (--main)"},
    {"section without row or column",
     [](const fs::path&) { return std::vector<std::string>{"section", "steady_well.dis", "run.path", "-o", "out.svg"}; },
     2, "section needs one of --row I or --column J"},
};

TEST(GwviewErrors, ClearMessageExitStatusAndNoOutput) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  tracks::Spec spec;
  spec.particles = 3;
  make_run(d.path(), "steady_well", partrack::kFormBinary, spec, "run");
  make_run(d.path(), "transient", partrack::kFormFull, spec, "other");
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> args = c.args(d.path());
    for (const char* out : {"out.png", "out.svg", "out.csv", "out.vtp"}) write_file(d / out, "old");
    const size_t files = std::distance(fs::directory_iterator(d.path()), fs::directory_iterator());
    RunResult r = run_gwview(d.path(), args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    for (const char* out : {"out.png", "out.svg", "out.csv", "out.vtp"}) EXPECT_EQ(read_file(d / out), "old") << out;
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), static_cast<long>(files));
  }
}

TEST(GwviewErrors, DamagedDiscretizationShowsTheReadersMessage) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  const TrackRun run = make_run(d.path(), "steady_well", partrack::kFormFull, tracks::Spec{});
  std::string dis = read_file(run.dis);
  dis.replace(dis.find("1 1 1 SS"), 8, "1 1 1 XX");
  write_file(d / "bad.dis", dis);
  RunResult r = run_gwview(d.path(), {"plan", "bad.dis", run.pathline.string(), "-o", "p.png"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("gwview: cannot read the discretization file 'bad.dis':\n  SSFLAG MUST BE EITHER"), std::string::npos)
      << r.err;
}

TEST(GwviewHelp, ProgramAndVerbHelpAndVersion) {
  TempDir d;
  RunResult r = run_gwview(d.path(), {"--help"});
  EXPECT_EQ(r.exit_code, 0);
  for (const char* verb : {"plan DIS FILE", "section DIS FILE", "flowlog RESULTS", "export vtk", "export csv"})
    EXPECT_NE(r.out.find(verb), std::string::npos) << verb;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"plan", "--help"}, {"section", "-h"}, {"flowlog", "--help"}, {"export", "--help"}, {"help", "plan"}}) {
    r = run_gwview(d.path(), args);
    EXPECT_EQ(r.exit_code, 0) << args[0];
    EXPECT_EQ(r.out.substr(0, 7), "Usage: ") << args[0];
  }
  r = run_gwview(d.path(), {"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.substr(0, 7), "gwview ");
  r = run_gwview(d.path(), {});
  EXPECT_EQ(r.exit_code, 2);
}

}  // namespace
