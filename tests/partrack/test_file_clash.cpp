// partrack never writes over a file it reads: a listing file named like a file of the name file's
// entries (by any spelling or link) is refused before anything is written, with both uses named;
// a batch run stops, a typed run asks for another name.
#include "tests/partrack/startup_fixture.h"

namespace {

using namespace startuptest;
using testsupport::read_file;
using testsupport::read_lines;
using testsupport::TempDir;
using testsupport::write_file;

TEST(FileClash, ListingNamedLikeAnInputStopsABatchRunAndKeepsTheInput) {
  struct Case {
    const char* how;
    const char* list_line;
    const char* other;  // the entry whose file the listing would have replaced
  };
  const Case cases[] = {
      {"the budget file", "LIST 97 model.cbc", "BUDGET FILE <model.cbc> (UNIT 20)"},
      {"another spelling", "LIST 97 ./sub/../model.cbc", "BUDGET FILE <model.cbc> (UNIT 20)"},
      {"a symbolic link", "LIST 97 link.cbc", "BUDGET FILE <model.cbc> (UNIT 20)"},
      {"a hard link", "LIST 97 hard.cbc", "BUDGET FILE <model.cbc> (UNIT 20)"},
      {"a file read later", "LIST 97 start.dat", "STARTING-LOCATIONS FILE <start.dat> (UNIT 96)"},
      {"the default listing name", "DATA 60 summary.pth", "DATA FILE <summary.pth> (UNIT 60)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir d;
    write_file(d / "a.dis", kDisText);
    write_file(d / "a.dat", kMainText);
    for (const char* f : {"model.cbc", "start.dat", "summary.pth"}) write_file(d / f, "input bytes\n");
    fs::create_directory(d / "sub");
    fs::create_symlink("model.cbc", d / "link.cbc");
    fs::create_hard_link(d / "model.cbc", d / "hard.cbc");
    write_file(d / "n.nam", std::string(c.list_line) +
                                "\nDIS 10 a.dis\nBUDGET 20 model.cbc\nMAIN 11 a.dat\nLOCATIONS 0 start.dat\n");
    write_file(d / "run.rsp", batch_rsp("n.nam"));
    auto r = run(d, {"run.rsp"});
    EXPECT_NE(r.exit_code, 0);
    std::string listing = c.list_line[0] == 'L' ? std::string(c.list_line).substr(8) : "summary.pth";
    EXPECT_EQ(r.out, " " + kBanner + "\n CANNOT OPEN <" + listing + "> AS THE LISTING FILE (UNIT 97):\n IT IS THE " +
                         c.other + ", WHICH THIS RUN READS.\n");
    for (const char* f : {"model.cbc", "start.dat", "summary.pth"}) EXPECT_EQ(read_file(d / f), "input bytes\n") << f;
  }
}

TEST(FileClash, TypedRunAsksForAnotherListingName) {
  TempDir d;
  write_file(d / "a.dis", kDisText);
  write_file(d / "a.dat", kMainText);
  write_file(d / "n.nam", "LIST 97 a.dat\nDIS 10 a.dis\nMAIN 11 a.dat\n");
  auto r = run(d, {"i"}, "n.nam\nout.lst\n");
  EXPECT_NE(r.out.find(" CANNOT OPEN <a.dat> AS THE LISTING FILE (UNIT 97):\n"
                       " IT IS THE MAIN DATA FILE <a.dat> (UNIT 11), WHICH THIS RUN READS.\n"
                       "ENTER THE NAME OF ANOTHER FILE (<CR>=QUIT): \n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(read_file(d / "a.dat"), kMainText);
  EXPECT_EQ(read_lines(d / "out.lst")[2], " FILE UNIT NUMBER  10 HAS BEEN CONNECTED TO <a.dis>");
}

}  // namespace
