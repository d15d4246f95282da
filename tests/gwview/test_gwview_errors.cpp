// gwview on damaged, truncated and mismatched files of complete partrack runs (files of another
// model's grid in each form) and on command-line errors: a clear message, exit status 1 (2 for the
// command line), and the output file left as it was, with no temporary file beside it. Also the
// help texts and the version.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;
using testsupport::read_file;
using testsupport::write_file;

// One faulty call of gwview and what must come of it. The two text fields split the expected
// message: `starts` is compared with the beginning of standard error, `message` is searched for
// anywhere in it. The split lets a case leave out a part that depends on the run, such as the
// number of the record that is cut short.
struct ErrorCase {
  const char* name;
  // Prepares the files in `dir` and returns the arguments. The folder holds complete partrack
  // runs: "run.*" on steady_well in binary form, "other.*" on transient in full form, "gen.*" on
  // the generated model in compact form (each with its pathline run's .end and .pth, and _ts.ts).
  std::vector<std::string> (*args)(const fs::path& dir);
  // Status 1 stands for a file that cannot be used, 2 for a command line that is wrong in itself
  // or asks for something the grid does not have, such as layer 4 of 3.
  int exit_code;
  const char* starts;   // standard error begins so
  const char* message;  // and holds this
};

// Returns the contents of `p` without the last `bytes` bytes; the file itself stays whole. The
// size is compared first because it is unsigned: for a file shorter than the cut the subtraction
// would wrap to a huge length and `substr` would return everything.
std::string cut(const fs::path& p, size_t bytes) {
  const std::string b = read_file(p);
  return b.substr(0, b.size() > bytes ? b.size() - bytes : 0);
}

using Args = std::vector<std::string>;

// The cases run in this order in one shared folder, so whatever a case writes is still there for
// those after it. A case must therefore write its damaged copy under a name of its own and leave
// the files of the three runs as they are. Two cases share cut.pth, which works because each
// writes it just before its own run. The functions capture nothing, as they must to convert to the
// plain pointer in `ErrorCase`.
const ErrorCase kCases[] = {
    {"truncated binary pathline file",
     [](const fs::path& d) {
       // A binary pathline record takes 32 bytes, so dropping 5 leaves 27 bytes of the last one,
       // the number expected in the message.
       write_file(d / "cut.pth", cut(d / "run.pth", 5));
       return Args{"plan", "steady_well.dis", "cut.pth", "-o", "out.png"};
     },
     1, "gwview: cannot read 'cut.pth': record ", " is cut short: the file ends 27 bytes into its 32"},
    {"truncated text line",
     [](const fs::path& d) {
       // The 20 bytes dropped are the final newline and 19 characters of the last record: 95 - 19
       // = 76. The newline is put back so that the line is short but properly ended.
       write_file(d / "cut.pth", cut(d / "other.pth", 20) + "\n");
       return Args{"export", "csv", "transient.dis", "cut.pth", "-o", "out.csv"};
     },
     1, "gwview: cannot read 'cut.pth': line ", " holds 76 characters; a pathline record of this form has 95"},
    {"compact endpoint file cut inside its last line",
     [](const fs::path& d) {
       // Here the newline is not put back, so the last line is both short and unended. The 10
       // bytes are the newline and 9 characters: 138 - 9 = 129.
       write_file(d / "cut.end", cut(d / "gen.end", 10));
       return Args{"export", "vtk", "generated.dis", "cut.end", "-o", "out.vtp"};
     },
     1, "gwview: cannot read 'cut.end': line 8 holds 129 characters; an endpoint record of this form has 138", ""},
    {"empty file",
     [](const fs::path& d) {
       write_file(d / "empty.pth", "");
       return Args{"plan", "steady_well.dis", "empty.pth", "-o", "out.png"};
     },
     1, "gwview: cannot read 'empty.pth': the file is empty", ""},
    {"full pathline file of another grid",
     [](const fs::path&) { return Args{"plan", "steady_well.dis", "other.pth", "-o", "out.png"}; }, 1,
     "gwview: 'other.pth' does not fit the grid of the discretization file: line 2: x = 250 lies outside column 3 (x 400 "
     "to 600)\n  (is it a file of another model?)\n",
     ""},
    {"binary pathline file of another grid",
     [](const fs::path&) { return Args{"section", "transient.dis", "run.pth", "--row", "3", "-o", "out.svg"}; }, 1,
     "gwview: 'run.pth' does not fit the grid of the discretization file: record 1: x = 500 lies outside column 13 (x "
     "1200 to 1300)",
     ""},
    {"compact pathline file of another grid",
     [](const fs::path&) { return Args{"export", "vtk", "transient.dis", "gen.pth", "-o", "out.vtp"}; }, 1,
     "gwview: 'gen.pth' does not fit the grid of the discretization file: line 2: x = 75 lies outside column 2 (x 100 "
     "to 200)",
     ""},
    {"binary endpoint file of a grid with other node numbers",
     [](const fs::path&) { return Args{"export", "csv", "generated.dis", "run.end", "-o", "out.csv"}; }, 1,
     "gwview: cannot read 'run.end': its first record fits none of the endpoint, pathline and time-series layouts of "
     "this grid",
     ""},
    {"endpoint file of another grid for the pathlines",
     [](const fs::path&) { return Args{"plan", "steady_well.dis", "run.pth", "--endpoints", "other.end", "-o", "out.png"}; },
     1,
     "gwview: 'other.end' does not fit the grid of the discretization file: line 2: x = 528.663 lies outside column 6 "
     "(x 950 to 1050)",
     ""},
    {"a time-series file named as the endpoints",
     [](const fs::path&) {
       // The time series belongs to the same run and grid as the pathlines, so the kind of file is
       // the only thing wrong with it.
       return Args{"plan", "steady_well.dis", "run.pth", "--endpoints", "run_ts.ts", "-o", "out.png"};
     },
     1, "gwview: 'run_ts.ts' is a time-series file, not an endpoint file", ""},
    {"main data file of another grid",
     [](const fs::path&) { return Args{"plan", "steady_well.dis", "run.pth", "--main", "other.dat", "-o", "out.png"}; },
     1, "gwview: cannot read the main data file 'other.dat':\n", ""},
    {"not a file of partrack",
     [](const fs::path& d) {
       // One line of 100 letters: long enough to be read as a first record, but with no number in
       // any column.
       write_file(d / "notes.txt", std::string(100, 'n').append(1, '\n'));
       return Args{"export", "vtk", "steady_well.dis", "notes.txt", "-o", "out.vtp"};
     },
     1, "gwview: cannot read 'notes.txt': ",
     "its first record fits none of the endpoint, pathline and time-series layouts of this grid"},
    {"missing file",
     [](const fs::path&) { return Args{"section", "steady_well.dis", "none.pth", "--row", "3", "-o", "out.svg"}; }, 1,
     "gwview: cannot open 'none.pth': No such file or directory", ""},
    {"damaged discretization file",
     [](const fs::path& d) {
       std::string dis = read_file(d / "steady_well.dis");
       // Both texts have 11 characters, so only one digit changes and the rest of the file keeps
       // its place. Should the model's file no longer hold this text, `find` gives npos and
       // `replace` throws, so the case cannot run on an undamaged copy.
       dis.replace(dis.find("CONSTANT 75"), 11, "CONSTANT x5");
       write_file(d / "bad.dis", dis);
       return Args{"plan", "bad.dis", "run.pth", "-o", "out.png"};
     },
     1, "gwview: cannot read the discretization file 'bad.dis':", ""},
    {"damaged main data file",
     [](const fs::path& d) {
       // The array header is followed by three values only, while the grid has 25 rows. The
       // expected text ends at the colon after the file name, which leaves the wording of the
       // reader's own message open.
       write_file(d / "bad.dat", "0 1.0E+30 -999.0\nTEXT\n1 0 0\nINTERNAL 1 (FREE) -1\n-1 1 1\n");
       return Args{"plan", "steady_well.dis", "run.pth", "--main", "bad.dat", "-o", "out.png"};
     },
     1, "gwview: cannot read the main data file 'bad.dat':", ""},
    {"flowlog results that are no table",
     [](const fs::path& d) {
       // The first row holds one value and so sets the width of the table; the second holds two,
       // hence "2 values, not 1".
       write_file(d / "results.txt", "\t   1.0000000    \n\t   2.0000000    \t   3.0000000    \n");
       return Args{"flowlog", "results.txt", "-o", "out.svg"};
     },
     1, "gwview: cannot read the results file 'results.txt': row 2 of the table holds 2 values, not 1", ""},
    {"unknown verb", [](const fs::path&) { return Args{"draw", "x"}; }, 2, "gwview: unknown verb 'draw'", ""},
    {"no output file", [](const fs::path&) { return Args{"plan", "steady_well.dis", "run.pth"}; }, 2,
     "gwview: no output file given (-o OUT)", ""},
    {"picture of unknown format",
     [](const fs::path&) { return Args{"plan", "steady_well.dis", "run.pth", "-o", "out.jpg"}; }, 2, "gwview: ",
     "the output file's extension must be .png, .svg or .pdf"},
    {"layer beyond the grid",
     [](const fs::path&) { return Args{"plan", "steady_well.dis", "run.pth", "--layer", "4", "-o", "out.png"}; }, 2,
     "gwview: --layer 4: the grid has 3 layers", ""},
    {"row beyond the grid",
     [](const fs::path&) { return Args{"section", "steady_well.dis", "run.pth", "--row", "26", "-o", "out.svg"}; }, 2,
     "gwview: --row 26: the grid has 25 rows", ""},
    {"zone colours without the main data file",
     [](const fs::path&) { return Args{"plan", "steady_well.dis", "run.pth", "--color", "zone", "-o", "out.png"}; }, 2,
     "gwview: ", "--color zone needs the main data file (--main)"},
    {"section without row or column",
     [](const fs::path&) { return Args{"section", "steady_well.dis", "run.pth", "-o", "out.svg"}; }, 2, "gwview: ",
     "section needs one of --row I or --column J"},
};

TEST(GwviewErrors, ClearMessageExitStatusAndNoOutput) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  // The base names must be those the cases use: "run", "other" and "gen". The three runs differ in
  // both model and form, so that a file of one can be given with the grid of another.
  for (const auto& [model, form, base] : std::vector<std::tuple<std::string, int32_t, std::string>>{
           {"steady_well", trackrun::kBinary, "run"}, {"transient", trackrun::kFull, "other"}, {"generated", trackrun::kCompact, "gen"}}) {
    const TrackRun run = make_run(d.path(), model, form, base);
    // Adding the two exit codes lets one assertion cover both runs. It stops the test, since the
    // cases would otherwise report missing files in place of the faults they are about.
    ASSERT_EQ(run.paths.result.exit_code + run.series.result.exit_code, 0) << model;
  }
  // The output names of the cases that could be written. out.jpg is not among them; if it
  // appeared, the count of files below would show it.
  const char* outputs[] = {"out.png", "out.svg", "out.csv", "out.vtp"};
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Must come before the count of files, because this call writes the case's own files into the
    // folder.
    const std::vector<std::string> args = c.args(d.path());
    // All four are written anew for each case, so an output overwritten by one failing case does
    // not make the following ones fail too.
    for (const char* out : outputs) write_file(d / out, "old");
    // Counts the entries of the folder itself, without descending. A temporary file left beside
    // the output would make the second count larger.
    const size_t files = std::distance(fs::directory_iterator(d.path()), fs::directory_iterator());
    RunResult r = run_gwview(d.path(), args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.err.substr(0, std::string(c.starts).size()), c.starts) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    for (const char* out : outputs) EXPECT_EQ(read_file(d / out), "old") << out;
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), static_cast<long>(files));
  }
  // A new output name: nothing appears under it.
  RunResult r = run_gwview(d.path(), {"plan", "steady_well.dis", "other.pth", "-o", "new.png"});
  // The pathlines are those of the transient model, so this call fails as the case above with the
  // same files does, but with no older file under the output name.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(fs::exists(d / "new.png"));
}

TEST(GwviewErrors, DamagedDiscretizationShowsTheReadersMessage) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  const TrackRun run = make_run(d.path(), "steady_well", trackrun::kFull);
  std::string dis = read_file(run.dis);
  // Swaps 8 characters for 8, so only the flag is spoilt. The pathline file is intact, which
  // leaves the discretization file as the one cause of failure.
  dis.replace(dis.find("1 1 1 SS"), 8, "1 1 1 XX");
  write_file(d / "bad.dis", dis);
  RunResult r = run_gwview(d.path(), {"plan", "bad.dis", run.pathline.string(), "-o", "p.png"});
  EXPECT_EQ(r.exit_code, 1);
  // Checks across the line break: gwview's own line comes first, then the reader's message,
  // indented by two spaces.
  EXPECT_NE(r.err.find("gwview: cannot read the discretization file 'bad.dis':\n  SSFLAG MUST BE EITHER"), std::string::npos)
      << r.err;
}

// Needs no model files, so unlike the tests above it has no GWT_REQUIRE_FLOWCASES and also runs
// without the flowcases folder.
TEST(GwviewHelp, ProgramAndVerbHelpAndVersion) {
  TempDir d;
  RunResult r = run_gwview(d.path(), {"--help"});
  EXPECT_EQ(r.exit_code, 0);
  for (const char* verb : {"plan DIS FILE", "section DIS FILE", "flowlog RESULTS", "export vtk", "export csv"})
    EXPECT_NE(r.out.find(verb), std::string::npos) << verb;
  // Covers the ways to ask for a verb's help: the long option, the short one, and the word help
  // before the verb.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"plan", "--help"}, {"section", "-h"}, {"flowlog", "--help"}, {"export", "--help"}, {"help", "plan"}}) {
    r = run_gwview(d.path(), args);
    EXPECT_EQ(r.exit_code, 0) << args[0];
    EXPECT_EQ(r.out.substr(0, 7), "Usage: ") << args[0];
  }
  r = run_gwview(d.path(), {"--version"});
  EXPECT_EQ(r.exit_code, 0);
  // Compares the 7 characters of the name and the space after it; the version number that follows
  // is left open, so a new release does not break the test.
  EXPECT_EQ(r.out.substr(0, 7), "gwview ");
  // No arguments at all count as a wrong command line, unlike a request for help, which ends with
  // 0.
  r = run_gwview(d.path(), {});
  EXPECT_EQ(r.exit_code, 2);
}

}  // namespace
