// The name-file reader end to end: the listing file, its default name, entry rules, the
// reserved-unit block, missing files in batch and typed runs, and damaged name files.
#include <algorithm>

#include "tests/partrack/startup_fixture.h"

namespace {

using namespace startuptest;
using testsupport::read_file;
using testsupport::read_lines;
using testsupport::TempDir;
using testsupport::write_file;

// Writes the name file and a response file that names it, then runs the program in the directory.
// Files that the entries refer to must be written before the call.
testsupport::RunResult batch(const TempDir& d, const std::string& name_file_text) {
  write_file(d / "n.nam", name_file_text);
  write_file(d / "run.rsp", batch_rsp("n.nam"));
  return run(d, {"run.rsp"});
}

TEST(NameFile, WithoutListTheListingIsSummaryAndTheFirstLineIsAnEntry) {
  TempDir d;
  write_file(d / "a.dis", kDisText);
  write_file(d / "a.dat", kMainText);
  write_flow_files(d, "a.cbc");
  // The first line must count as an entry although a LIST line could stand there. Entry types are
  // given in mixed case, and the locations entry may have unit 0, which a DIS entry may not.
  auto r = batch(d, "dis 10 a.dis\nlocations 0 start.dat\nTIME-SERIES 70 ts.out\nMain 40 a.dat\nBUDGET 20 a.cbc\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Files that are only announced say WILL BE: neither start.dat nor ts.out is written by this
  // test. The budget file is listed with its unit negated, 20 as -20.
  std::vector<std::string> expected{banner_field(), "", " FILE UNIT NUMBER  10 HAS BEEN CONNECTED TO <a.dis>",
                                    " FILE UNIT NUMBER   0 WILL BE CONNECTED TO <start.dat>",
                                    " FILE UNIT NUMBER  70 WILL BE CONNECTED TO <ts.out>",
                                    " FILE UNIT NUMBER  40 HAS BEEN CONNECTED TO <a.dat>",
                                    " FILE UNIT NUMBER -20 HAS BEEN CONNECTED TO <a.cbc>", ""};
  for (const std::string& l : sizing_listing(10)) expected.push_back(l);
  // The run goes on writing to the listing, so just its beginning is compared.
  EXPECT_EQ(head_of(read_lines(d / "summary.pth"), expected.size()), expected);
}

TEST(NameFile, ReservedUnitGivesTheMessageBlockAndStops) {
  TempDir d;
  write_file(d / "a.dis", "x");
  // The sign does not get a unit past the check: -93 is refused as 93. Unit 97 is in the reserved
  // list too, yet LIST may use it.
  auto r = batch(d, "LIST 97 out.lst\nDIS 10 a.dis\nmain -93 main.dat\nHEAD 11 never.opened\n");
  EXPECT_NE(r.exit_code, 0);
  // The faulty line is repeated after one blank and filled up to 80 characters, hence 81.
  std::string line = " main -93 main.dat";
  line.resize(81, ' ');
  // The whole listing is compared, which also shows that reading ended here and the HEAD entry
  // behind the faulty line left no trace.
  EXPECT_EQ(read_lines(d / "out.lst"),
            (std::vector<std::string>{
                banner_field(), "", " FILE UNIT NUMBER  10 HAS BEEN CONNECTED TO <a.dis>",
                " ERROR IN NAME & UNIT NUMBER FILE ON LINE:", line,
                " UNIT NUMBER  93 IS RESERVED. PICK ANOTHER NUMBER.", "",
                " VELTRAK RESERVES THE FOLLOWING UNIT NUMBERS:",
                "  91  92  93  94  95  96  97  98  99  90  85  86  87  88  89"}));
}

TEST(NameFile, UnitsThatWouldLoseAFileAreRefused) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Units are compared without their sign, so -10 collides with 10, and the listing's own unit
  // counts as taken. An entry with no number at all is read as unit 0.
  const Case cases[] = {
      {"LIST 97 out.lst\nDIS 10 a.dis\nMAIN 10 a.dis\n", " UNIT NUMBER  10 IS ALREADY IN USE. PICK ANOTHER NUMBER."},
      {"LIST 97 out.lst\nDIS 10 a.dis\nCBF -10 x.cbf\n", " UNIT NUMBER  10 IS ALREADY IN USE. PICK ANOTHER NUMBER."},
      {"LIST 33 out.lst\nDIS 33 a.dis\n", " UNIT NUMBER  33 IS ALREADY IN USE. PICK ANOTHER NUMBER."},
      {"LIST 97 out.lst\nDIS 0 a.dis\n", " UNIT NUMBER   0 IS NOT A VALID UNIT NUMBER."},
      {"LIST 97 out.lst\nDIS\n", " UNIT NUMBER   0 IS NOT A VALID UNIT NUMBER."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir d;
    write_file(d / "a.dis", "x");
    auto r = batch(d, c.text);
    EXPECT_NE(r.exit_code, 0);
    auto lines = read_lines(d / "out.lst");
    ASSERT_GE(lines.size(), 4u);
    // The reason is followed by a blank line, the heading and the reserved numbers, which makes it
    // the fourth line from the end.
    EXPECT_EQ(lines[lines.size() - 4], c.why);
  }
}

TEST(NameFile, ListOnAReservedUnitOtherThan97IsRefusedOnTheConsole) {
  TempDir d;
  // The listing is not open when its own entry is refused, so the message can only go to the
  // console, and out.lst must not be created.
  auto r = batch(d, "LIST 91 out.lst\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find(" UNIT NUMBER  91 IS RESERVED. PICK ANOTHER NUMBER.\n"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(d / "out.lst"));
}

TEST(NameFile, MissingFileInBatchIsReportedInTheListingAndStops) {
  TempDir d;
  auto r = batch(d, "LIST 97 out.lst\nHEAD(BINARY) 30 gone.hds\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(read_lines(d / "out.lst"), (std::vector<std::string>{banner_field(), "", "FILE DOES NOT EXIST:", " gone.hds"}));
  // The name file itself missing: no listing file exists yet, so the console says it.
  TempDir e;
  // A new directory without any name file; batch() would write one.
  write_file(e / "run.rsp", batch_rsp("absent.nam"));
  r = run(e, {"run.rsp"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.out, " " + kBanner + "\nFILE DOES NOT EXIST:\n absent.nam\n");
}

TEST(NameFile, TypedRunAsksAgainForAMissingFile) {
  TempDir d;
  write_flow_files(d, "b.cbc");
  write_file(d / "a.dis", kDisText);
  write_file(d / "a.dat", kMainText);
  write_file(d / "n.nam", "LIST 97 out.lst\nBUDGET 20 a.cbc\nDIS 10 a.dis\nMAIN 11 a.dat\n");
  // The keys are used up in order: the name file, then b.cbc in answer to the question about the
  // missing a.cbc, then the dialogue. The question comes first because BUDGET stands before the
  // other missing-free entries.
  auto r = run(d, {"i"}, "n.nam\nb.cbc\n" + dialogue_keys());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The listing shows the name that was typed, not the one in the name file.
  std::vector<std::string> expected{banner_field(), "", " FILE UNIT NUMBER -20 HAS BEEN CONNECTED TO <b.cbc>",
                                    " FILE UNIT NUMBER  10 HAS BEEN CONNECTED TO <a.dis>",
                                    " FILE UNIT NUMBER  11 HAS BEEN CONNECTED TO <a.dat>", ""};
  for (const std::string& l : sizing_listing(10)) expected.push_back(l);
  EXPECT_EQ(head_of(read_lines(d / "out.lst"), expected.size()), expected);
  // An empty answer ends the run.
  r = run(d, {"i"}, "n.nam\n\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("\nTHE FOLLOWING FILE DOES NOT EXIST:\n a.cbc\nENTER THE NAME OF AN EXISTING FILE (<CR>=QUIT): \n"), std::string::npos) << r.out;
}

// Such a name file connects nothing; the run then stops because it has no grid to size.
TEST(NameFile, WithoutSignificantLinesNoListingIsWritten) {
  // An @ at the start turns a line into a remark, even one that would otherwise be a LIST entry,
  // so the last text creates no out.lst.
  for (const char* text : {"", "\n   \n@ only a remark\n", "@LIST 97 out.lst\n"}) {
    SCOPED_TRACE(text);
    TempDir d;
    auto r = batch(d, text);
    EXPECT_NE(r.exit_code, 0);
    // Both missing entries are reported before the run stops, not just the first.
    EXPECT_EQ(r.out, " " + kBanner + "\n THE NAME FILE HAS NO DIS ENTRY. STOP.\n THE NAME FILE HAS NO MAIN ENTRY. STOP.\n");
    EXPECT_FALSE(fs::exists(d / "summary.pth"));
    EXPECT_FALSE(fs::exists(d / "out.lst"));
  }
  // With a listing file the message is written there too.
  TempDir d;
  write_file(d / "a.dis", "x");
  auto r = batch(d, "LIST 97 out.lst\nDIS 10 a.dis\n");
  EXPECT_NE(r.exit_code, 0);
  auto lines = read_lines(d / "out.lst");
  EXPECT_EQ(lines.back(), " THE NAME FILE HAS NO MAIN ENTRY. STOP.");
}

TEST(NameFile, DamagedNameFilesNeverCrash) {
  std::string binary;
  // 37 is odd, so the values pass through all 256 bytes before they repeat; NUL bytes and line
  // ends are among them.
  for (int k = 0; k < 5000; ++k) binary.push_back(static_cast<char>((k * 37 + 11) % 256));
  struct Case {
    const char* name;
    std::string text;
  };
  // The text with the NUL needs its length spelled out, because a string made from a plain C
  // string would end at the NUL. Its 29 bytes reach to the last letter of a.dis.
  const Case cases[] = {
      {"binary garbage", binary},
      {"a long line without an end", "DIS 10 " + std::string(3'000'000, 'a')},
      {"a truncated last line", "LIST 97 out.lst\nDIS 1"},
      {"a unit that is not a number", "LIST 97 out.lst\nDIS ten a.dis\n"},
      {"a unit beyond the integers", "LIST 97 out.lst\nDIS 99999999999 a.dis\n"},
      {"a unit of the lowest integer", "LIST 97 out.lst\nDIS -2147483648 a.dis\n"},
      {"a listing unit that is not a number", "LIST x out.lst\n"},
      {"NUL bytes", std::string("LIST 97 out.lst\nDIS\0 10 a.dis\n", 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    auto r = batch(d, c.text);
    // Shells report a death by signal as 128 plus the signal number, so a nonzero code below 128
    // means that the program ended by itself.
    EXPECT_LT(r.exit_code, 128) << "killed by a signal";
    EXPECT_NE(r.exit_code, 0) << r.out;
    // Standard error holds at most the one line of a stopped run.
    if (!r.err.empty()) {
      // With start position 0, rfind can match only at the very beginning, which makes this a test
      // for the prefix.
      EXPECT_EQ(r.err.rfind(" RUN STOPPED", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // The conversion message names the unit of the name file and the line.
  TempDir d;
  batch(d, "LIST 97 out.lst\nDIS ten a.dis\n");
  auto lines = read_lines(d / "out.lst");
  ASSERT_GE(lines.size(), 3u);
  // The text that failed to convert is quoted, and one more line follows the message, so it is
  // last but one.
  EXPECT_EQ(lines[lines.size() - 2], " FILE UNIT  91 : ERROR CONVERTING \"ten\" TO AN INTEGER IN LINE:");
}

}  // namespace

namespace {

TEST(NameFile, ListingFileMayNotBeAFileInUse) {
  TempDir d;
  // Opening the listing for writing would destroy the name file while it is being read. The run
  // has to refuse at the first line, so a.dis need not exist.
  auto r = batch(d, "LIST 97 n.nam\nDIS 10 a.dis\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.out, " " + kBanner +
                       "\n CANNOT OPEN <n.nam> AS THE LISTING FILE (UNIT 97):\n"
                       " IT IS THE NAME FILE <n.nam> (UNIT 91), WHICH THIS RUN READS.\n");
  // The refusal must come before the file is touched, so its text has to be unchanged.
  EXPECT_EQ(read_file(d / "n.nam"), "LIST 97 n.nam\nDIS 10 a.dis\n");
}

}  // namespace
