// Unit table: the four access forms, Fortran-style truncation on write, rewinds and failures.
#include "common/units.h"

#include <cstring>
#include <filesystem>

#include "common/console.h"
#include "common/stop.h"
#include "tests/support/test_support.h"

namespace {

using common::Form;
using common::IoStatus;
using common::OpenStatus;
using common::UnitTable;
using testsupport::TempDir;

TEST(UnitTable, TextLinesRoundTripAndTruncateAfterRewind) {
  TempDir d;
  UnitTable u;
  std::string p = (d / "a.txt").string();
  ASSERT_TRUE(u.open(20, p, OpenStatus::New, Form::Text));
  u.write_line(20, "first");
  u.write_line(20, "second");
  u.write_line(20, "third");
  u.rewind(20);
  std::string line;
  ASSERT_EQ(u.read_line(20, line), IoStatus::Ok);
  EXPECT_EQ(line, "first");
  // Writing after a read ends the file there, as a sequential write does.
  u.write_line(20, "replaced");
  u.close(20);
  EXPECT_EQ(testsupport::read_file(d / "a.txt"), "first\nreplaced\n");
}

TEST(UnitTable, ReadLineDropsCarriageReturnAndReportsEnd) {
  TempDir d;
  testsupport::write_file(d / "b.txt", "one\r\ntwo");
  UnitTable u;
  ASSERT_TRUE(u.open(7, (d / "b.txt").string(), OpenStatus::Old, Form::Text));
  std::string line;
  EXPECT_EQ(u.read_line(7, line), IoStatus::Ok);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(u.read_line(7, line), IoStatus::Ok);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(u.read_line(7, line), IoStatus::End);
}

TEST(UnitTable, StreamShortReadIsEnd) {
  TempDir d;
  testsupport::ByteWriter().i32(5).f32(2.5f).save(d / "s.bin");
  UnitTable u;
  ASSERT_TRUE(u.open(30, (d / "s.bin").string(), OpenStatus::Old, Form::Stream));
  common::UnitFile& f = u.at(30);
  int32_t i = 0;
  float x = 0;
  ASSERT_EQ(f.read_bytes(&i, 4), IoStatus::Ok);
  ASSERT_EQ(f.read_bytes(&x, 4), IoStatus::Ok);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(x, 2.5f);
  size_t got = 99;
  EXPECT_EQ(f.read_bytes(&i, 4, &got), IoStatus::End);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(f.skip_bytes(1), IoStatus::End);
}

TEST(UnitTable, DirectAccessRecordsArePaddedAndAddressable) {
  TempDir d;
  UnitTable u;
  ASSERT_TRUE(u.open(90, (d / "cbf").string(), OpenStatus::New, Form::Direct, 12));
  common::UnitFile& f = u.at(90);
  int32_t a[3] = {1, 2, 3}, b[2] = {7, 8};
  f.write_record(2, a, sizeof a);
  f.write_record(1, b, sizeof b);
  EXPECT_EQ(f.size_bytes(), 24);
  int32_t back[3] = {};
  ASSERT_EQ(f.read_record(2, back, sizeof back), IoStatus::Ok);
  EXPECT_EQ(std::memcmp(a, back, sizeof a), 0);
  EXPECT_EQ(f.read_record(3, back, sizeof back), IoStatus::End);
  EXPECT_EQ(f.read_record(0, back, sizeof back), IoStatus::Error);
}

TEST(UnitTable, OpenStatuses) {
  TempDir d;
  UnitTable u;
  std::string p = (d / "x").string();
  EXPECT_FALSE(u.open(1, p, OpenStatus::Old, Form::Text));
  EXPECT_FALSE(u.is_open(1));
  ASSERT_TRUE(u.open(1, p, OpenStatus::OldOrNew, Form::Text));
  u.write_line(1, "kept");
  u.close(1);
  ASSERT_TRUE(u.open(1, p, OpenStatus::OldOrNew, Form::Text));
  std::string line;
  EXPECT_EQ(u.read_line(1, line), IoStatus::Ok);
  EXPECT_EQ(line, "kept");
  ASSERT_TRUE(u.open(2, "", OpenStatus::Scratch, Form::Text));
  u.write_line(2, "scratch");
  u.rewind(2);
  EXPECT_EQ(u.read_line(2, line), IoStatus::Ok);
  EXPECT_EQ(line, "scratch");
  EXPECT_FALSE(u.open(3, d.path().string(), OpenStatus::Old, Form::Text));  // a directory
  EXPECT_TRUE(UnitTable::exists(p));
  EXPECT_FALSE(UnitTable::exists(""));
}

}  // namespace

namespace {

// A device that never ends a line must not hang a text read: the read ends as an error.
TEST(UnitTable, EndlessInputWithoutLineEndsIsAnError) {
  common::UnitTable u;
  ASSERT_TRUE(u.open(11, "/dev/zero", common::OpenStatus::Old, common::Form::Text));
  std::string line;
  EXPECT_EQ(u.at(11).read_line(line, 80), common::IoStatus::Error);
  EXPECT_EQ(line.size(), 80u);
}

}  // namespace

namespace {

// Records formatted in place (reserve, commit), lines, bytes and large blocks land in the file in
// the order written, whatever is done with the file in between: reads, rewinds, positions.
TEST(UnitTable, BufferedWritesKeepTheirOrderAcrossOtherUses) {
  TempDir d;
  UnitTable u;
  ASSERT_TRUE(u.open(40, (d / "w.txt").string(), OpenStatus::New, Form::Text));
  common::UnitFile& f = u.at(40);
  char* p = f.reserve(64);
  std::memcpy(p, "first\nnot committed", 20);
  f.commit(6);
  f.write_line("second");
  EXPECT_EQ(f.position(), 13);
  const std::string big(300000, 'x');  // past the write buffer: written from where it is
  f.write_text(big + "\n");
  p = f.reserve(6);
  std::memcpy(p, "third\n", 6);
  f.commit(6);
  f.rewind();
  std::string line;
  ASSERT_EQ(f.read_line(line), IoStatus::Ok);
  EXPECT_EQ(line, "first");
  // Writing after the read ends the file there; the read position is where the write goes.
  p = f.reserve(8);
  std::memcpy(p, "again\n", 6);
  f.commit(6);
  f.write_line("last");
  f.flush();
  EXPECT_EQ(testsupport::read_file(d / "w.txt"), "first\nagain\nlast\n");
  ASSERT_TRUE(u.open(41, (d / "v.txt").string(), OpenStatus::New, Form::Text));
  u.write_line(41, "one");
  u.at(41).write_text(big + "\n");
  u.write_line(41, "two");
  u.close(41);
  EXPECT_EQ(testsupport::read_file(d / "v.txt"), "one\n" + big + "\ntwo\n");
}

// A file that cannot take what is still buffered when it is closed is named, and the close reports
// it: close() stops the run, close_all() returns false so that the program ends with an error.
TEST(UnitTable, FailedLastWriteIsReportedAtClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  common::ScriptedConsole con;
  UnitTable u(&con);
  ASSERT_TRUE(u.open(50, "/dev/full", OpenStatus::New, Form::Text));
  u.write_line(50, "lost");
  EXPECT_THROW(u.close(50), common::RunStopped);
  EXPECT_NE(con.err().find(" ERROR WRITING FILE ON UNIT 50 (/dev/full)"), std::string::npos) << con.err();
  EXPECT_FALSE(u.is_open(50));
  ASSERT_TRUE(u.open(51, "/dev/full", OpenStatus::New, Form::Stream));
  u.at(51).write_bytes("abcd", 4);
  EXPECT_FALSE(u.close_all());
  EXPECT_NE(con.err().find(" ERROR WRITING FILE ON UNIT 51"), std::string::npos) << con.err();
  EXPECT_TRUE(u.close_all());
}

}  // namespace

namespace {

// A byte stream read in pieces small and large, skipped within and past what is buffered, and
// asked for its position in between, gives the file's bytes in order; writing after a read ends
// the file at the read position, and a rewind reads it from the start again.
TEST(UnitTable, StreamReadsSmallAndLargePiecesInOrder) {
  TempDir d;
  std::string bytes(300000, '\0');
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + k / 251);
  testsupport::write_file(d / "s.bin", bytes);
  UnitTable u;
  ASSERT_TRUE(u.open(31, (d / "s.bin").string(), OpenStatus::Old, Form::Stream));
  common::UnitFile& f = u.at(31);
  std::string got(bytes.size(), '\0');
  size_t at = 0;
  auto read = [&](size_t n) {
    ASSERT_EQ(f.read_bytes(got.data() + at, n), IoStatus::Ok) << at << " " << n;
    EXPECT_EQ(std::memcmp(got.data() + at, bytes.data() + at, n), 0) << at << " " << n;
    at += n;
    EXPECT_EQ(f.position(), static_cast<int64_t>(at));
  };
  read(36);
  read(100000);  // larger than the read buffer: straight from the file
  read(4);
  ASSERT_EQ(f.skip_bytes(10), IoStatus::Ok);  // within what is buffered
  at += 10;
  EXPECT_EQ(f.position(), static_cast<int64_t>(at));
  read(20000);
  ASSERT_EQ(f.skip_bytes(50000), IoStatus::Ok);  // past it
  at += 50000;
  read(8);
  EXPECT_EQ(f.size_bytes(), 300000);
  read(bytes.size() - at - 2);
  size_t n = 0;
  EXPECT_EQ(f.read_bytes(got.data(), 4, &n), IoStatus::End);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(f.skip_bytes(1), IoStatus::End);
  f.rewind();
  at = 0;
  read(16);
  f.write_bytes("end", 3);
  EXPECT_EQ(f.position(), 19);
  f.flush();
  EXPECT_EQ(testsupport::read_file(d / "s.bin"), bytes.substr(0, 16) + "end");
  f.rewind();
  char back[20] = {};
  EXPECT_EQ(f.read_bytes(back, 20, &n), IoStatus::End);
  EXPECT_EQ(std::string(back, n), bytes.substr(0, 16) + "end");
}

// The paged form must read what the plain form reads and leave the same file behind, for any
// mix of record writes and reads, short records, holes and reads past the end.
TEST(UnitTable, PagedDirectAccessMatchesPlainDirectAccess) {
  for (int64_t reclen : {int64_t{24}, int64_t{7}, int64_t{5000}}) {
    SCOPED_TRACE(reclen);
    TempDir d;
    UnitTable u;
    ASSERT_TRUE(u.open(1, (d / "plain").string(), OpenStatus::New, Form::Direct, reclen));
    ASSERT_TRUE(u.open(2, (d / "paged").string(), OpenStatus::New, Form::Direct, reclen));
    common::UnitFile &plain = u.at(1), &paged = u.at(2);
    paged.use_pages(4096, 4);  // small pages, few of them: pages are evicted and read back
    EXPECT_TRUE(paged.paged());
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    const int64_t span = reclen > 4096 ? 20 : 12 * 4096 / reclen;
    std::vector<unsigned char> a(static_cast<size_t>(reclen)), b(static_cast<size_t>(reclen)), w(static_cast<size_t>(reclen));
    const int ops = 3000;
    for (int op = 0; op < ops; ++op) {
      const int64_t rec = 1 + static_cast<int64_t>(next() % static_cast<uint32_t>(span));
      const size_t n = 1 + next() % static_cast<uint32_t>(reclen);
      if (next() % 2 == 0) {
        for (size_t m = 0; m < n; ++m) w[m] = static_cast<unsigned char>(next());
        plain.write_record(rec, w.data(), n);
        paged.write_record(rec, w.data(), n);
      } else {
        std::fill(a.begin(), a.end(), 0xAA);
        std::fill(b.begin(), b.end(), 0xAA);
        const IoStatus sa = plain.read_record(rec, a.data(), n), sb = paged.read_record(rec, b.data(), n);
        ASSERT_EQ(sa, sb) << "record " << rec;
        if (sa == IoStatus::Ok) {
          ASSERT_EQ(std::memcmp(a.data(), b.data(), n), 0) << "record " << rec;
        }
      }
      ASSERT_EQ(plain.size_bytes(), paged.size_bytes());
    }
    EXPECT_EQ(paged.read_record(span + 1, b.data(), 1), IoStatus::End);
    EXPECT_EQ(paged.read_record(0, b.data(), 1), IoStatus::Error);
    u.close(1);
    u.close(2);
    EXPECT_EQ(testsupport::read_file(d / "plain"), testsupport::read_file(d / "paged"));
  }
}

// Records written and read in order cost one transfer a page, not one a record; a scratch file's
// pages are never written back at close.
TEST(UnitTable, PagedRecordsInOrderTakeFewTransfers) {
  UnitTable u;
  ASSERT_TRUE(u.open(95, "", OpenStatus::Scratch, Form::Direct, 24, common::Caching::Paged));
  common::UnitFile& f = u.at(95);
  const int32_t n = 200000;  // 4.8 MB
  for (int32_t r = 1; r <= n; ++r) f.write_record(r, &r, sizeof r);
  for (int32_t r = 1; r <= n; ++r) {
    int32_t v = 0;
    ASSERT_EQ(f.read_record(r, &v, sizeof v), IoStatus::Ok);
    ASSERT_EQ(v, r);
  }
  EXPECT_EQ(f.size_bytes(), int64_t{24} * n);
  EXPECT_LE(f.page_transfers(), 20);
  u.close(95);
}

// A page holds only as far as the records used in it reach: a file of a few records costs a few
// records of memory, not a page; records far apart leave zeros between them, on disk a hole.
TEST(UnitTable, PagedMemoryGrowsWithTheRecordsUsed) {
  UnitTable u;
  ASSERT_TRUE(u.open(95, "", OpenStatus::Scratch, Form::Direct, 24));
  common::UnitFile& f = u.at(95);
  f.use_pages(common::UnitFile::kPageBytes, 2);
  for (int32_t r = 1; r <= 91; ++r) f.write_record(r, &r, sizeof r);
  EXPECT_LE(f.page_memory(), 4096);
  const int32_t far = 200000;  // page 5 of 43,690 records a page
  f.write_record(far, &far, sizeof far);
  EXPECT_LE(f.page_memory(), common::UnitFile::kPageBytes + 4096);
  f.write_record(100000, &far, sizeof far);  // page 3: page 1 evicted with its 91 records
  int32_t v = -1;
  for (int32_t r : {1, 91, 92, 43691, 150000, 199999, far}) {
    SCOPED_TRACE(r);
    ASSERT_EQ(f.read_record(r, &v, sizeof v), IoStatus::Ok);
    EXPECT_EQ(v, r <= 91 || r == far ? r : 0);
  }
  EXPECT_EQ(f.read_record(far + 1, &v, sizeof v), IoStatus::End);
  EXPECT_EQ(f.size_bytes(), int64_t{24} * far);
}

}  // namespace
