// The endpoint, pathline and time-series files: header and records in the full, compact and
// binary forms, byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "common/fortran_format.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"
#include "tests/support/dis_fixture.h"

namespace {

using namespace partrack;
using testsupport::UnitHarness;

// 44 characters, which the binary header fills up with 36 blanks.
constexpr const char* kBanner = "VELTRAK Version 4.00 (V4, Release 3, 7-2003)";
// The compact and binary forms replace column, row and layer by one node number, j + 20 * (i - 1)
// + 200 * (k - 1), so these sizes enter the expected records.
constexpr int32_t kNrow = 10, kNcol = 20;

// Decodes a binary record: 'i' a 4-byte integer, 'f' a 4-byte real, each field as text.
std::vector<std::string> decode(const std::string& bytes, size_t offset, const char* layout) {
  std::vector<std::string> out;
  // Each letter of the layout moves the offset on by four bytes. The caller has to check the
  // length of the data first, since nothing here stops at its end.
  for (const char* c = layout; *c; ++c, offset += 4) {
    if (*c == 'i') {
      int32_t v;
      // Copying the bytes avoids reading through a pointer that may be misaligned; the value is
      // taken in the byte order of the machine.
      std::memcpy(&v, bytes.data() + offset, 4);
      out.push_back(std::to_string(v));
    } else {
      float v;
      std::memcpy(&v, bytes.data() + offset, 4);
      out.push_back(testsupport::real_text(v));
    }
  }
  return out;
}

using Fields = std::vector<std::string>;

TEST(Filhdr, TextAndBinaryHeaders) {
  UnitHarness h;
  h.open_new(93, "full.txt");
  h.open_new(94, "compact.txt");
  h.open_new(95, "binary.bin", common::Form::Stream);
  // The five blanks after the title must not show up in the header line, so the title is trimmed
  // in the text forms.
  filhdr(h.io, 93, std::string(kBanner) + "     ", kFormFull, 0.0f);
  filhdr(h.io, 94, kBanner, kFormCompact, 1500.0f);
  filhdr(h.io, 95, kBanner, kFormBinary, 2.5f);
  EXPECT_EQ(h.lines("full.txt"),
            std::vector<std::string>{"@ [ VELTRAK Version 4.00 (V4, Release 3, 7-2003) (TREF=   0.000000E+00 ) ]"});
  EXPECT_EQ(h.lines("compact.txt"),
            std::vector<std::string>{
                "@ [ VELTRAK Version 4.00 (V4, Release 3, 7-2003)(COMPACT)(TREF=   0.150000E+04 ) ]"});
  const std::string bin = h.contents("binary.bin");
  // 80 characters of title and one 4-byte real, with no line end or record marker in between.
  ASSERT_EQ(bin.size(), 84u);
  EXPECT_EQ(bin.substr(0, 80), std::string(kBanner) + std::string(80 - std::strlen(kBanner), ' '));
  EXPECT_EQ(decode(bin, 80, "f"), Fields{"2.5"});
}

TEST(Filhdr, RewindsAndReplacesTheFile) {
  UnitHarness h;
  h.open_new(93, "full.txt");
  common::UnitFile& f = h.units.at(93);
  f.write_line("old line one");
  f.write_line("old line two");
  filhdr(h.io, 93, kBanner, kFormFull, 0.0f);
  // Two old lines are there, so a header that merely overwrote the first of them would leave two
  // lines, not one.
  EXPECT_EQ(h.lines("full.txt").size(), 1u);
}

// Final zone 3 in cell (12, 5, 2), start in cell (1, 2, 1) of zone 1; released in step 7,
// terminated there (code 72); a negative local z (inside a confining bed).
const EndpointRecord kEndpoint{.izone = 3, .j = 12, .i = 5, .k = 2, .x = 1234.5f, .y = -0.0015f, .zl = -0.25f,
                               .t = 36500.0f, .z = 45.678f, .x0 = 100.0f, .y0 = 200.0f, .zl0 = 0.5f, .j0 = 1,
                               .i0 = 2, .k0 = 1, .izone0 = 1, .kstp = 7, .icode = 72, .tr = 0.0f};

// A new RecordFile is made for each call, yet repeated calls must add records one after another,
// as the file length test below relies on.
void write_endpoint(UnitHarness& h, int unit, int32_t form) {
  RecordFile out(h.units, unit, form, kNrow, kNcol);
  writep(out, kEndpoint);
}

TEST(Writep, FullCompactAndBinaryRecords) {
  UnitHarness h;
  h.open_new(93, "full.txt");
  h.open_new(94, "compact.txt");
  h.open_new(95, "binary.bin", common::Form::Stream);
  write_endpoint(h, 93, kFormFull);
  write_endpoint(h, 94, kFormCompact);
  write_endpoint(h, 95, kFormBinary);
  // Zone and cell take 3 + 3 * 5 characters, eight reals 13 each, the starting cell 15, then 4, 6
  // and 7 for starting zone, step and code, and the last real 13: 167 in all. The elevation stands
  // before the local z, unlike the order of the fields in kEndpoint.
  const std::string full = std::string("  3   12    5    2") + "  1.23450E+03" + " -1.50000E-03" + "  4.56780E+01" +
                           " -2.50000E-01" + "  3.65000E+04" + "  1.00000E+02" + "  2.00000E+02" + "  5.00000E-01" +
                           "    1    2    1" + "   1" + "     7" + "     72" + "  0.00000E+00";
  ASSERT_EQ(full.size(), 167u);
  EXPECT_EQ(h.lines("full.txt"), std::vector<std::string>{full});
  // Node 12 + 20*4 + 200*1 = 292; starting node 1 + 20 = 21; no elevation.
  const std::string compact = std::string("  3    292") + "  1.23450E+03" + " -1.50000E-03" + " -2.50000E-01" +
                              "  3.65000E+04" + "  1.00000E+02" + "  2.00000E+02" + "  5.00000E-01" + "     21" +
                              "   1" + "     7" + "     72" + "  0.00000E+00";
  // Against the full form the elevation's 13 characters go, and each cell shrinks from 15
  // characters to a node number of 7: 167 - 13 - 8 - 8 = 138.
  ASSERT_EQ(compact.size(), 138u);
  EXPECT_EQ(h.lines("compact.txt"), std::vector<std::string>{compact});
  const std::string bin = h.contents("binary.bin");
  ASSERT_EQ(bin.size(), 56u);
  // The 14 letters of the layout stand for 14 fields of four bytes, which gives the 56 bytes
  // checked above.
  EXPECT_EQ(decode(bin, 0, "iifffffffiiiif"),
            (Fields{"3", "292", "1234.5", "-0.0015", "-0.25", "36500.", "100.", "200.", "0.5", "21", "1", "7", "72",
                    "0."}));
}

TEST(Writep, NeverReleasedParticle) {
  UnitHarness h;
  h.open_new(93, "full.txt");
  RecordFile out(h.units, 93, kFormFull, kNrow, kNcol);
  // Step 0 and code -2 mark this particle, and its end position repeats its starting one. The
  // release time 30 is later than the end time 0.
  writep(out, EndpointRecord{.izone = 1, .j = 1, .i = 1, .k = 1, .x = 5.0f, .y = 5.0f, .zl = 0.5f, .t = 0.0f,
                             .z = 10.0f, .x0 = 5.0f, .y0 = 5.0f, .zl0 = 0.5f, .j0 = 1, .i0 = 1, .k0 = 1, .izone0 = 1,
                             .kstp = 0, .icode = -2, .tr = 30.0f});
  const std::vector<std::string> lines = h.lines("full.txt");
  ASSERT_EQ(lines.size(), 1u);
  // The starting zone begins at 18 + 8 * 13 + 15 = 137; the 17 characters from there hold zone,
  // step and code.
  EXPECT_EQ(lines[0].substr(137, 17), "   1     0     -2");
}

TEST(Writep, BinaryFileLengthIsHeaderPlus56PerParticle) {
  UnitHarness h;
  h.open_new(95, "endpoint.bin", common::Form::Stream);
  filhdr(h.io, 95, kBanner, kFormBinary, 0.0f);
  for (int n = 0; n < 7; ++n) write_endpoint(h, 95, kFormBinary);
  // Seven records of 56 bytes after the 84 of the header make 476, so the records have no
  // separators.
  EXPECT_EQ(h.contents("endpoint.bin").size(), 84u + 56u * 7);
}

TEST(Writpl, FullCompactAndBinaryRecords) {
  UnitHarness h;
  h.open_new(92, "full.txt");
  h.open_new(93, "compact.txt");
  h.open_new(94, "binary.bin", common::Form::Stream);
  for (int unit : {92, 93, 94}) {
    // The unit chooses the form here and must match the way the file was opened above: the binary
    // form needs the one opened as a stream.
    const int32_t form = unit == 92 ? kFormFull : unit == 93 ? kFormCompact : kFormBinary;
    // A face crossing (positive time), then a point at a time point (negative time) inside the
    // confining bed below layer 3 (negative local z).
    RecordFile out(h.units, unit, form, kNrow, kNcol);
    // The seven digits of this particle number fill its field completely.
    writpl(out, {.ip = 1234567, .x = 150.0f, .y = 2.0e-7f, .zl = 1.0f, .z = 99.5f, .t = 12.25f, .j = 4, .i = 9,
                 .k = 1, .kstp = 3});
    writpl(out, {.ip = 42, .x = 0.0f, .y = 1000.0f, .zl = -0.5f, .z = -12.0f, .t = -3.0e+8f, .j = 20, .i = 10,
                 .k = 3, .kstp = 123});
  }
  const std::vector<std::string> full{
      std::string("1234567") + "  1.50000E+02" + "  2.00000E-07" + "  1.00000E+00" + "  9.95000E+01" +
          "  1.22500E+01" + "    4    9    1" + "       3",
      std::string("     42") + "  0.00000E+00" + "  1.00000E+03" + " -5.00000E-01" + " -1.20000E+01" +
          " -3.00000E+08" + "   20   10    3" + "     123"};
  // 7 for the particle, 5 * 13 for the reals, 15 for the cell and 8 for the step. In the compact
  // form a node number of 8 replaces the cell, which leaves 88.
  ASSERT_EQ(full[0].size(), 95u);
  EXPECT_EQ(h.lines("full.txt"), full);
  // Nodes 4 + 20*8 = 164 and 20 + 20*9 + 200*2 = 600.
  const std::vector<std::string> compact{
      std::string("1234567") + "  1.50000E+02" + "  2.00000E-07" + "  1.00000E+00" + "  9.95000E+01" +
          "  1.22500E+01" + "     164" + "       3",
      std::string("     42") + "  0.00000E+00" + "  1.00000E+03" + " -5.00000E-01" + " -1.20000E+01" +
          " -3.00000E+08" + "     600" + "     123"};
  ASSERT_EQ(compact[0].size(), 88u);
  EXPECT_EQ(h.lines("compact.txt"), compact);
  const std::string bin = h.contents("binary.bin");
  ASSERT_EQ(bin.size(), 64u);
  EXPECT_EQ(decode(bin, 0, "ifffffii"), (Fields{"1234567", "150.", "2e-07", "1.", "99.5", "12.25", "164", "3"}));
  // Each record has 8 fields of 4 bytes, so the second starts at byte 32. The negative time keeps
  // its sign, as it is what marks a time point.
  EXPECT_EQ(decode(bin, 32, "ifffffii"), (Fields{"42", "0.", "1000.", "-0.5", "-12.", "-3e+08", "600", "123"}));
}

TEST(Writts, FullCompactAndBinaryRecords) {
  UnitHarness h;
  h.open_new(94, "full.txt");
  h.open_new(95, "compact.txt");
  h.open_new(96, "binary.bin", common::Form::Stream);
  for (int unit : {94, 95, 96}) {
    const int32_t form = unit == 94 ? kFormFull : unit == 95 ? kFormCompact : kFormBinary;
    // z before local z in time-series records.
    RecordFile out(h.units, unit, form, kNrow, kNcol);
    // The two heights have different values, -3.5 and -0.75, so that a swap of their order would
    // show in all three forms.
    writts(out, {.itp = 12, .ip = 345, .j = 7, .i = 3, .k = 2, .x = 655.0f, .y = 1.25f, .z = -3.5f, .zl = -0.75f,
                 .t = 365.25f, .kstp = 9});
  }
  const std::string full = std::string("  12     345    7    3    2") + "  6.55000E+02" + "  1.25000E+00" +
                           " -3.50000E+00" + " -7.50000E-01" + "  3.65250E+02" + "       9";
  // 4 + 8 characters for time point and particle, 15 for the cell, 65 for the reals and 8 for the
  // step.
  ASSERT_EQ(full.size(), 100u);
  EXPECT_EQ(h.lines("full.txt"), std::vector<std::string>{full});
  // Node 7 + 20*2 + 200 = 247.
  const std::string compact = std::string("  12     345     247") + "  6.55000E+02" + "  1.25000E+00" +
                              " -3.50000E+00" + " -7.50000E-01" + "  3.65250E+02" + "       9";
  ASSERT_EQ(compact.size(), 93u);
  EXPECT_EQ(h.lines("compact.txt"), std::vector<std::string>{compact});
  const std::string bin = h.contents("binary.bin");
  ASSERT_EQ(bin.size(), 36u);
  // Nine fields of four bytes; the node number 247 stands in third place where the full form has
  // column, row and layer.
  EXPECT_EQ(decode(bin, 0, "iiifffffi"), (Fields{"12", "345", "247", "655.", "1.25", "-3.5", "-0.75", "365.25", "9"}));
}

// Single-precision values never need a three-digit exponent, but the record layouts render one
// as the field notation says (the letter E dropped), should a wider value reach them.
TEST(RecordLayouts, ThreeDigitExponents) {
  const fortran::Format pathline(kPathlineFull);
  std::string line;
  // The values are doubles because a float cannot hold 1.0e+100. Dropping the E makes room for the
  // third digit, so each field stays 13 characters wide and the columns after it do not move.
  pathline(line, 1, 1.0e+100, -2.5e-120, 0.5, 1.0, -1.0e+200, 1, 1, 1, 1);
  EXPECT_EQ(line, std::string("      1") + "  1.00000+100" + " -2.50000-120" + "  5.00000E-01" + "  1.00000E+00" +
                      " -1.00000+200" + "    1    1    1" + "       1");
}

}  // namespace
