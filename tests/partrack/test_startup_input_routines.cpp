// The input routines the start-up and every reader rely on: opnfil (the four statuses, binary
// access, asking again, the batch messages), urdcom, ureadi and zero.
#include "common/stop.h"
#include "partrack/flowdata/zero.h"
#include "partrack/input/opnfil.h"
#include "partrack/input/urdcom.h"
#include "partrack/input/ureadi.h"
#include "partrack/run/command_line.h"
#include "tests/support/test_support.h"

namespace {

using partrack::opnfil;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// Each test builds its own Rig, so units, console text and files never carry over between tests.
// The order of the members matters: units takes the address of con, and io is built from both, so
// con has to be constructed first. The constructor's string is what the scripted keyboard will
// supply.
struct Rig {
  TempDir dir;
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  common::Io io{con, units};
  explicit Rig(std::string keyboard = {}) : con(std::move(keyboard)) {}
  std::string path(const char* name) const { return (dir / name).string(); }
  // The tests pass 97 as the listing unit, but it is open only after this call. Tests that skip it
  // look for the messages on the console instead.
  void listing() { units.open(97, path("list.txt"), common::OpenStatus::New, common::Form::Text); }
  std::string listed() {
    // The unit is still open when the file is read by name, so its pending text has to be written
    // out first.
    units.at(97).flush();
    return read_file(dir / "list.txt");
  }
};

TEST(Opnfil, OpensInEachStatusAndForm) {
  Rig r;
  write_file(r.dir / "old.txt", "kept\n");
  std::string name = r.path("old.txt");
  int32_t unit = 10;
  opnfil(r.io, unit, name, partrack::kOpenOld, 97, 1);
  std::string line;
  EXPECT_EQ(r.units.at(10).read_line(line), common::IoStatus::Ok);
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(r.units.at(10).form(), common::Form::Text);

  unit = -20;  // binary stream on unit 20
  opnfil(r.io, unit, name, partrack::kOpenOld, 97, 1);
  // The minus sign is only the request for binary access. opnfil takes the unit by reference and
  // turns -20 into 20, the number to use from here on.
  EXPECT_EQ(unit, 20);
  EXPECT_EQ(r.units.at(20).form(), common::Form::Stream);

  name = r.path("new.txt");
  unit = 11;
  opnfil(r.io, unit, name, partrack::kOpenNew, 97, 1);
  r.units.at(11).write_line("fresh");
  // Closing completes the file on disk, and unit 12 below opens the same file and expects to find
  // this line.
  r.units.close(11);
  EXPECT_EQ(read_file(r.dir / "new.txt"), "fresh\n");

  unit = 12;
  opnfil(r.io, unit, name, partrack::kOpenOldOrNew, 97, 1);  // present: kept until written
  EXPECT_EQ(r.units.at(12).read_line(line), common::IoStatus::Ok);
  EXPECT_EQ(line, "fresh");
  name = r.path("made.txt");
  opnfil(r.io, unit, name, partrack::kOpenOldOrNew, 97, 1);  // missing: created
  EXPECT_TRUE(std::filesystem::exists(r.dir / "made.txt"));

  name.clear();
  unit = 13;
  opnfil(r.io, unit, name, partrack::kOpenScratch, 97, 1);
  EXPECT_TRUE(r.units.at(13).scratch());
  // Unit 97 was not opened here, so a message from any of these opens would have shown up on the
  // console.
  EXPECT_EQ(r.con.out(), "");
}

TEST(Opnfil, BatchRunsStopWithTheMessageInTheListing) {
  struct Case {
    int status;
    const char* file;
    const char* listed;
  };
  const Case cases[] = {
      {partrack::kOpenOld, "gone.txt", "FILE DOES NOT EXIST:\n"},
      {partrack::kOpenNew, "there.txt", "FILE ALREADY EXISTS:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Rig r;
    // there.txt is present in both cases and gone.txt in neither, so each status meets the one
    // condition it refuses.
    write_file(r.dir / "there.txt", "x");
    r.listing();
    std::string name = r.path(c.file);
    int32_t unit = 10;
    EXPECT_THROW(opnfil(r.io, unit, name, c.status, 97, 1), common::RunStopped);
    EXPECT_EQ(r.listed(), std::string(c.listed) + " " + name + "\n");
    EXPECT_EQ(r.con.out(), "");
  }
  // With no listing file open the console shows the message.
  Rig r;
  std::string name = r.path("gone.txt");
  int32_t unit = 10;
  EXPECT_THROW(opnfil(r.io, unit, name, partrack::kOpenOld, 97, 1), common::RunStopped);
  EXPECT_EQ(r.con.out(), "FILE DOES NOT EXIST:\n " + name + "\n");
}

TEST(Opnfil, InteractiveRunsAskForAnotherName) {
  {
    Rig r;
    write_file(r.dir / "b.txt", "x");
    // The answers contain the temporary folder's path, which is known only once the Rig exists.
    // Assigning to con replaces its script but keeps the object in place, so the pointer held by
    // units stays good.
    r.con = common::ScriptedConsole(r.path("c.txt") + "\n" + r.path("b.txt") + "\n");
    std::string name = r.path("a.txt");
    int32_t unit = 10;
    opnfil(r.io, unit, name, partrack::kOpenOld, 97, 0);
    // Two rounds of asking: a.txt is missing, the typed c.txt is missing too, and b.txt exists.
    // The accepted name comes back through the name argument.
    EXPECT_EQ(name, r.path("b.txt"));
    EXPECT_EQ(r.con.out(), "THE FOLLOWING FILE DOES NOT EXIST:\n " + r.path("a.txt") +
                               "\nENTER THE NAME OF AN EXISTING FILE (<CR>=QUIT): \n"
                               "THE FOLLOWING FILE DOES NOT EXIST:\n " + r.path("c.txt") +
                               "\nENTER THE NAME OF AN EXISTING FILE (<CR>=QUIT): \n");
  }
  {
    Rig r;
    write_file(r.dir / "b.txt", "x");
    r.con = common::ScriptedConsole(r.path("n.txt") + "\n");
    std::string name = r.path("b.txt");
    int32_t unit = 10;
    opnfil(r.io, unit, name, partrack::kOpenNew, 97, 0);
    EXPECT_EQ(name, r.path("n.txt"));
    EXPECT_EQ(r.con.out(), "THE FOLLOWING FILE ALREADY EXISTS:\n " + r.path("b.txt") +
                               "\nENTER THE NAME OF A NEW FILE (<CR>=QUIT):\n");
  }
  // An empty line, a line of blanks and the end of the keyboard input all count as quitting.
  for (const char* keyboard : {"\n", "   \n", ""}) {
    Rig r(keyboard);
    std::string name = r.path("a.txt");
    int32_t unit = 10;
    EXPECT_THROW(opnfil(r.io, unit, name, partrack::kOpenOld, 97, 0), common::RunStopped);
  }
}

TEST(Opnfil, AFileThatCannotBeOpenedStops) {
  Rig r;
  // A folder passes the test for existence but cannot be opened as a file. Even with the
  // interactive flag 0 the run then stops without asking for another name.
  std::filesystem::create_directory(r.dir / "folder");
  std::string name = r.path("folder");
  int32_t unit = 12;
  EXPECT_THROW(opnfil(r.io, unit, name, partrack::kOpenOld, 97, 0), common::RunStopped);
  EXPECT_EQ(r.con.out(), " ERROR OPENING FILE TO UNIT  12\n");
  Rig b;
  b.listing();
  std::filesystem::create_directory(b.dir / "folder");
  name = b.path("folder");
  EXPECT_THROW(opnfil(b.io, unit, name, partrack::kOpenOld, 97, 1), common::RunStopped);
  EXPECT_EQ(b.listed(), " ERROR OPENING FILE TO UNIT  12\n");
  EXPECT_EQ(b.con.out(), "");
}

TEST(Urdcom, EchoesCommentsAndReturnsTheFirstOtherLine) {
  Rig r;
  r.listing();
  // 91 characters long, so that the echo has to cut it: 79 characters are kept after the leading
  // blank.
  const std::string long_comment = "#" + std::string(90, 'c');
  write_file(r.dir / "in.txt", "# first   \n" + long_comment + "\n#\n 3 25 25\n  # not a comment\n");
  r.units.open(10, r.path("in.txt"), common::OpenStatus::Old, common::Form::Text);
  std::string line;
  partrack::urdcom(r.io, 10, 97, line, 200);
  // The line comes back padded with blanks to the length asked for, here 200.
  EXPECT_EQ(line.size(), 200u);
  EXPECT_EQ(line.substr(0, 9), " 3 25 25 ");
  EXPECT_EQ(r.listed(), " # first\n " + long_comment.substr(0, 79) + "\n #\n");
  // No listing unit: nothing echoed; the end of the file stops with the unit and file named.
  partrack::urdcom(r.io, 10, 0, line, 20);
  // Only a # in the first column marks a comment. These 17 characters are returned as data, with
  // three blanks added to reach 20.
  EXPECT_EQ(line, "  # not a comment   ");
  EXPECT_THROW(partrack::urdcom(r.io, 10, 97, line, 200), common::RunStopped);
  EXPECT_EQ(r.con.out(), " ERROR READING FILE ON UNIT  10: END OF FILE\n FILE: " + r.path("in.txt") + "\n");
}

TEST(Ureadi, ReadsIntegersOverSeveralLines) {
  Rig r;
  write_file(r.dir / "in.txt", "1 2\n\n 3,4\n5 6 7\n8\n");
  r.units.open(10, r.path("in.txt"), common::OpenStatus::Old, common::Form::Text);
  int32_t v[5] = {};
  partrack::ureadi(r.io, v, 5, 10, 0);
  // The blank line is skipped and a comma separates like a blank. The fifth value is the 5 of "5 6
  // 7"; the 6 and 7 left on that line are dropped.
  EXPECT_EQ(std::vector<int32_t>(v, v + 5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // The next list starts on the next line; running out of lines stops the run.
  int32_t w[3] = {};
  EXPECT_THROW(partrack::ureadi(r.io, w, 3, 10, 0), common::RunStopped);
  // Values read before the end of the file are already stored when the run stops.
  EXPECT_EQ(w[0], 8);
  EXPECT_EQ(r.con.out(), " ERROR READING FILE ON UNIT  10: END OF FILE\n FILE: " + r.path("in.txt") + "\n");

  Rig bad;
  bad.listing();
  write_file(bad.dir / "in.txt", "1 x 3\n");
  bad.units.open(10, bad.path("in.txt"), common::OpenStatus::Old, common::Form::Text);
  EXPECT_THROW(partrack::ureadi(bad.io, v, 3, 10, 97), common::RunStopped);
  const std::string text = bad.listed();
  // The 68 characters are exactly the message and the offending line; what follows them is not
  // checked.
  EXPECT_EQ(text.substr(0, 68), "\n FILE UNIT  10 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:\n 1 x 3");
}

TEST(Zero, ClearsTheWholeArrayOnly) {
  // The array has 24 elements to clear plus one guard of 7, which shows any write past the end.
  std::vector<float> a(2 * 3 * 4 + 1, 7.0f);
  partrack::zero(a.data(), 2, 3, 4);
  EXPECT_EQ(std::count(a.begin(), a.end(), 0.0f), 24);
  EXPECT_EQ(a.back(), 7.0f);
  // A dimension of 0 means no elements. The rest is already zero by now, so only the guard can
  // reveal a stray write.
  partrack::zero(a.data(), 0, 3, 4);
  EXPECT_EQ(a.back(), 7.0f);
}

TEST(CommandLine, FirstArgumentIsTheWordBeforeTheFirstBlank) {
  // These sit on either side of the length limit: a word of 79 characters is returned whole, while
  // one of 80 gives an empty word, not a shortened one.
  const std::string w79(79, 'w'), w80(80, 'w');
  struct Case {
    std::string tail, word;
  };
  const Case cases[] = {
      {"", ""},           {"run.rsp", "run.rsp"}, {"run.rsp extra", "run.rsp"}, {" run.rsp", ""},
      {"i", "i"},         {w79, w79},             {w80, ""},                    {w80 + " x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(partrack::first_command_argument(c.tail), c.word);
  }
}

TEST(CommandLine, SearchPathIsTheFirstLineOfVtsearch) {
  // The file is looked for in the working folder: run in a folder of the test's own.
  Rig r;
  // The working folder belongs to the whole process, so it is put back at the end for the tests
  // that follow. The checks in between are EXPECT, which carry on after a failure; an ASSERT would
  // return before the restore.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(r.dir.path());
  // Starting from a value that is not empty shows that a missing file clears the path instead of
  // leaving it alone.
  std::string path = "old";
  partrack::read_search_path(r.io, 88, path);
  EXPECT_EQ(path, "");
  write_file(r.dir / "vtsearch", "");
  partrack::read_search_path(r.io, 88, path);
  EXPECT_EQ(path, "");
  write_file(r.dir / "vtsearch", "/opt/help/  \nsecond line\n");
  partrack::read_search_path(r.io, 88, path);
  // Trailing blanks of the first line are kept, and the second line is ignored.
  EXPECT_EQ(path, "/opt/help/  ");
  EXPECT_FALSE(r.units.is_open(88));
  std::filesystem::current_path(cwd);
}

}  // namespace
