// A run that stops says so on standard error when the console would not show why: the listing
// file that holds the reason, or that the run stopped before its listing file was opened (a
// listing file in the folder is then from an earlier run). Stops shown on the console add nothing.
#include "tests/partrack/startup_fixture.h"

namespace {

using namespace startuptest;
using testsupport::TempDir;
using testsupport::write_file;

TEST(StopReport, StandardErrorNamesTheListingFileOrSaysThereIsNone) {
  struct Case {
    const char* what;
    std::string name_file;  // "" : the name file is missing
    std::string err;
  };
  const Case cases[] = {
      {"a conversion error in the name file", "LIST 33 run.lst\nDIS ten a.dis\n",
       " RUN STOPPED: THE REASON IS IN THE LISTING FILE run.lst.\n"},
      {"a discretization file refused", "DIS 10 big.dis\nMAIN 11 a.dat\n",
       " RUN STOPPED: THE REASON IS IN THE LISTING FILE summary.pth.\n"},
      {"a missing name file", "",
       " RUN STOPPED BEFORE ITS LISTING FILE WAS OPENED (A LISTING FILE IN THIS FOLDER IS FROM AN EARLIER RUN).\n"},
      {"a listing unit that is refused", "LIST 91 run.lst\n",
       " RUN STOPPED BEFORE ITS LISTING FILE WAS OPENED (A LISTING FILE IN THIS FOLDER IS FROM AN EARLIER RUN).\n"},
      {"a message on the console and in the listing file", "LIST 97 run.lst\nDIS 10 a.dis\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    write_file(d / "a.dis", kDisText);
    write_file(d / "big.dis", "1 1 1 1001 4 2\n0\n");  // too many stress periods
    write_file(d / "a.dat", kMainText);
    if (!c.name_file.empty()) write_file(d / "n.nam", c.name_file);
    write_file(d / "run.rsp", batch_rsp("n.nam"));
    auto r = run(d, {"run.rsp"});
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_EQ(r.err, c.err) << r.out;
  }
}

}  // namespace

namespace {

// A word that is not an option and names no file: the prescribed line stays alone on standard
// output, standard error names the file and the reason.
TEST(StopReport, AResponseFileThatCannotBeOpenedIsNamed) {
  TempDir d;
  auto r = run(d, {"--hepl"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, " ERROR OPENING RESPONSE FILE. STOP.\n");
  EXPECT_EQ(r.err,
            " RESPONSE FILE: --hepl (No such file or directory)\n"
            " RUN STOPPED BEFORE ITS LISTING FILE WAS OPENED (A LISTING FILE IN THIS FOLDER IS FROM AN EARLIER RUN).\n");
}

}  // namespace
