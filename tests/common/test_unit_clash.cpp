// The unit table keeps a run's inputs safe from its outputs: an output is refused over a file the
// run reads, an input on a file the run writes, whatever the spelling of the name or the link
// that leads to the file; a refused open leaves the file as it was.
#include <unistd.h>

#include "common/units.h"
#include "tests/support/test_support.h"

namespace {

using common::Form;
using common::OpenStatus;
using common::UnitTable;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;
namespace fs = std::filesystem;

// The ways of naming the file d/data.txt once more.
std::vector<std::pair<std::string, std::string>> other_names(const TempDir& d) {
  fs::create_directory(d / "sub");
  fs::create_symlink(d / "data.txt", d / "link.txt");
  fs::create_hard_link(d / "data.txt", d / "hard.txt");
  return {{"the same name", (d / "data.txt").string()},
          {"another spelling", (d / "sub" / ".." / "." / "data.txt").string()},
          {"a symbolic link", (d / "link.txt").string()},
          {"a hard link", (d / "hard.txt").string()}};
}

TEST(UnitClash, AnOutputOverAFileTheRunReadsIsRefused) {
  for (OpenStatus out : {OpenStatus::New, OpenStatus::OldOrNew}) {
    TempDir d;
    write_file(d / "data.txt", "measured\n");
    for (const auto& [how, name] : other_names(d)) {
      SCOPED_TRACE(how);
      UnitTable u;
      u.set_use(7, "MEASURED-FLOW FILE");
      u.set_use(8, "SIMULATED-FLOW FILE");
      ASSERT_TRUE(u.open(7, (d / "data.txt").string(), OpenStatus::Old, Form::Text));
      EXPECT_FALSE(u.open(8, name, out, Form::Text));
      ASSERT_NE(u.refusal(), nullptr);
      EXPECT_EQ(u.refusal()->first_line(), " CANNOT OPEN <" + name + "> AS THE SIMULATED-FLOW FILE (UNIT 8):");
      EXPECT_EQ(u.refusal()->second_line(),
                " IT IS THE MEASURED-FLOW FILE <" + (d / "data.txt").string() + "> (UNIT 7), WHICH THIS RUN READS.");
      EXPECT_FALSE(u.is_open(8));
      // Read and closed, announced but not opened yet: still a file the run reads.
      u.close(7);
      EXPECT_FALSE(u.open(8, name, out, Form::Text));
      UnitTable v;
      v.expect_read(20, (d / "data.txt").string(), "BUDGET FILE");
      EXPECT_FALSE(v.open(97, name, out, Form::Text));
      ASSERT_NE(v.refusal(), nullptr);
      EXPECT_EQ(v.refusal()->second_line(),
                " IT IS THE BUDGET FILE <" + (d / "data.txt").string() + "> (UNIT 20), WHICH THIS RUN READS.");
      EXPECT_EQ(read_file(d / "data.txt"), "measured\n");
    }
  }
}

TEST(UnitClash, AnInputOnAFileTheRunWritesIsRefusedAndTheFileKept) {
  TempDir d;
  write_file(d / "data.txt", "budget bytes\n");
  for (const auto& [how, name] : other_names(d)) {
    SCOPED_TRACE(how);
    {
      UnitTable u;
      u.set_use(13, "RESULTS FILE");
      u.set_use(12, "BUDGET FILE");
      // A new file that exists is emptied only when it is first used: the input named after it
      // is refused before anything is lost, and it stays whole when the run ends there.
      ASSERT_TRUE(u.open(13, (d / "data.txt").string(), OpenStatus::New, Form::Text));
      EXPECT_FALSE(u.open(12, name, OpenStatus::Old, Form::Stream));
      ASSERT_NE(u.refusal(), nullptr);
      EXPECT_EQ(u.refusal()->first_line(), " CANNOT OPEN <" + name + "> AS THE BUDGET FILE (UNIT 12):");
      EXPECT_EQ(u.refusal()->second_line(),
                " IT IS THE RESULTS FILE <" + (d / "data.txt").string() + "> (UNIT 13), WHICH THIS RUN WRITES.");
      // Two outputs on one file are refused as well.
      EXPECT_FALSE(u.open(14, name, OpenStatus::OldOrNew, Form::Text));
      EXPECT_NE(u.refusal(), nullptr);
    }
    EXPECT_EQ(read_file(d / "data.txt"), "budget bytes\n");
  }
}

TEST(UnitClash, NewFilesStillStartEmptyAndOrdinaryOpensAreNotRefused) {
  TempDir d;
  write_file(d / "old.txt", "from an earlier run\n");
  write_file(d / "in.txt", "input\n");
  {
    UnitTable u;
    ASSERT_TRUE(u.open(1, (d / "in.txt").string(), OpenStatus::Old, Form::Text));
    ASSERT_TRUE(u.open(2, (d / "in.txt").string(), OpenStatus::Old, Form::Text));  // read twice: fine
    ASSERT_TRUE(u.open(3, (d / "old.txt").string(), OpenStatus::New, Form::Text));
    EXPECT_EQ(u.at(3).size_bytes(), 0);
    EXPECT_EQ(u.refusal(), nullptr);
    // The same unit opened again on its own output, after closing it.
    u.close(3);
    ASSERT_TRUE(u.open(3, (d / "old.txt").string(), OpenStatus::New, Form::Text));
    u.write_line(3, "new");
  }
  EXPECT_EQ(read_file(d / "old.txt"), "new\n");
  // Never used, a new file still ends empty, as a new file does.
  write_file(d / "old.txt", "from an earlier run\n");
  {
    UnitTable u;
    ASSERT_TRUE(u.open(3, (d / "old.txt").string(), OpenStatus::New, Form::Text));
  }
  EXPECT_EQ(read_file(d / "old.txt"), "");
  // A file only looked at may be written afterwards.
  UnitTable u;
  ASSERT_TRUE(u.open(85, (d / "in.txt").string(), OpenStatus::Old, Form::Text));
  u.close_unread(85);
  EXPECT_TRUE(u.open(85, (d / "in.txt").string(), OpenStatus::OldOrNew, Form::Text));
}

}  // namespace
