// Arrays behind array control records: every control-record form, free, explicit-format and
// binary values, scaling, the listing echo of every print-code family, and the messages of bad
// control records and damaged array data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partrack/input/u1drel.h"
#include "partrack/input/u2dint.h"
#include "partrack/input/u2drel.h"
#include "partrack/input/ucolno.h"
#include "tests/support/dis_fixture.h"

namespace {

using namespace partrack;
using testsupport::DisFile;
using testsupport::UnitHarness;
using Lines = std::vector<std::string>;

// The numbers are also spelled out in the texts the tests compare, such as "READING ON UNIT  11",
// and in the hand-built fixed-form record, so changing either constant means changing those too.
constexpr int kIn = 11, kOut = 97;

// The name may have at most 24 characters; a longer one would wrap the unsigned subtraction to a
// huge count and make the string constructor throw. The DELR and DELC names already carry 20
// leading blanks, so they get no padding here.
std::string pad24(const std::string& s) { return s + std::string(24 - s.size(), ' '); }
// The name line above text or binary values.
std::string title(const std::string& name, const std::string& suffix = "", int indent = 11) {
  // The padding puts the suffix in the same column for every name, and the trailing blanks it
  // leaves when the suffix is empty are cut off again. A wholly blank title gives npos, which
  // wraps to 0 after the addition and yields an empty line.
  std::string t = std::string(indent, ' ') + pad24(name) + suffix;
  return t.substr(0, t.find_last_not_of(' ') + 1);
}
// An integer right-aligned in w columns (the oracle for the I fields of the print table).
std::string iw(long v, int w) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*ld", w, v);
  return buf;
}

// Input on unit 11, listing on unit 97.
struct Reader : UnitHarness {
  explicit Reader(const std::string& input) {
    open_text(kIn, "input.dat", input);
    open_new(kOut, "summary.pth");
  }
  Lines listing() { return lines("summary.pth"); }
};

TEST(ArrayInput, ConstantsFillTheArrayAndPrintOnlyTheNameLine) {
  // One input holds three records that the three calls below consume in turn, so records and calls
  // must stay in the same order. The lower-case keyword shows that the case of CONSTANT does not
  // matter.
  Reader r(DisFile().constant(3.5f).constant_int(7).line("constant 2.5").text());
  // The arrays start at -1, a value that no record supplies, so an element left unfilled would
  // fail the comparison.
  std::vector<float> a(6, -1.0f);
  u2drel(r.io, a, "TEST ARRAY", 2, 3, 2, kIn, kOut);
  std::vector<int32_t> ib(6, -1);
  u2dint(r.io, ib, "IBOUND", 2, 3, 0, kIn, kOut);
  std::vector<float> d(4, -1.0f);
  u1drel(r.io, d, "                    DELR", kIn, kOut);
  EXPECT_EQ(a, std::vector<float>(6, 3.5f));
  EXPECT_EQ(ib, std::vector<int32_t>(6, 7));
  EXPECT_EQ(d, std::vector<float>(4, 2.5f));
  // A constant is echoed as name and value on one line, with no table below it. Layer 2 adds its
  // number, while layer 0 and the one-dimensional array add nothing.
  EXPECT_EQ(r.listing(), (Lines{"", " " + pad24("TEST ARRAY") + " =   3.500000     FOR LAYER   2", "",
                                " " + pad24("IBOUND") + " =              7", "",
                                "                     DELR =   2.500000    "}));
}

TEST(ArrayInput, InternalFreeWithoutScalingAndTheGPrintForm) {
  // The multiplier 0 means "do not scale": the values must come back as given, not as zeros.
  Reader r(DisFile().internal({1.5f, -2.25f, 1000.0f, 0.001f, 12345678.0f, 0.0f}, 0.0f, 1, 3).text());
  std::vector<float> a(6);
  u2drel(r.io, a, "HEAD", 2, 3, 1, kIn, kOut);
  EXPECT_EQ(a, (std::vector<float>{1.5f, -2.25f, 1000.0f, 0.001f, 12345678.0f, 0.0f}));
  // G fields show 1.5 and -2.25 in fixed form with blanks where the exponent would go, but 1000
  // already needs an exponent. The rule is 3 columns of 11 characters, hence 33 dashes.
  EXPECT_EQ(r.listing(), (Lines{"", "", "", title("HEAD", " FOR LAYER   1"),
                                " READING ON UNIT  11 WITH FORMAT: (FREE)", "",
                                "           1          2          3", " " + std::string(33, '-'),
                                "0  1    1.50      -2.25      1.000E+03",
                                "0  2   1.000E-03  1.235E+07   0.00    "}));
}

TEST(ArrayInput, FPrintFormContinuesLongRows) {
  std::vector<float> v(17);
  // The values run 1.5, 3.0, up to 25.5. Doubled by the multiplier they become 3 * j, which is
  // what the expected row prints, and all of them are exact in a float, so plain equality works.
  for (size_t j = 0; j < v.size(); ++j) v[j] = 1.5f * static_cast<float>(j + 1);
  Reader r(DisFile().internal(v, 2.0f, 4, 17).text());
  std::vector<float> a(17);
  u2drel(r.io, a, "ROW", 1, 17, 0, kIn, kOut);
  for (size_t j = 0; j < v.size(); ++j) EXPECT_EQ(a[j], 2.0f * v[j]);
  std::string labels = "    ";
  for (int j = 1; j <= 15; ++j) labels += std::string(j < 10 ? 7 : 6, ' ') + std::to_string(j);
  std::string row = "0  1 ";
  char buf[16];
  for (int j = 1; j <= 15; ++j) {
    std::snprintf(buf, sizeof buf, " %7.2f", 3.0 * j);
    row += buf;
  }
  // Fifteen values fit on a line, so columns 16 and 17 (48 and 51) go to a second line of labels
  // and a second line of values. The rule covers 3 leading characters and 15 columns of 8, which
  // makes 123.
  EXPECT_EQ(r.listing(), (Lines{"", "", "", "           ROW", " READING ON UNIT  11 WITH FORMAT: (FREE)", "",
                                labels, "          16      17", " " + std::string(123, '-'), row,
                                "        48.00   51.00"}));
}

TEST(ArrayInput, ExplicitFormatSpanningSeveralLinesAndTheOneDimensionalEcho) {
  std::vector<float> v(12);
  // Quarters from -1.00 to 1.75 survive two printed decimals and the conversion to float
  // unchanged, so the array can be compared exactly.
  for (size_t j = 0; j < v.size(); ++j) v[j] = 0.25f * static_cast<float>(j) - 1.0f;
  // Twelve values at ten a line take two input lines, so the format has to be applied again for
  // the second one.
  Reader r(DisFile().internal_fixed(v, "(10F8.2)", 10, 8, 2, 1.0f, 1).text());
  std::vector<float> a(12);
  u1drel(r.io, a, "                    DELR", kIn, kOut);
  EXPECT_EQ(a, v);
  const Lines out = r.listing();
  // Five lines come before the values, and twelve values at five a line take three more. The size
  // is asserted first because the checks below index into the vector.
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[4], " READING ON UNIT  11 WITH FORMAT: (10F8.2)");
  // Print code 1: five values a line, 1P,G12.5.
  EXPECT_EQ(out[3], title("                    DELR"));
  EXPECT_EQ(out[5], std::string(" ") + " -1.0000    " + " " + "-0.75000    " + " " + "-0.50000    " + " " +
                        "-0.25000    " + " " + "  0.0000    ");
  EXPECT_EQ(out[7], std::string(" ") + "  1.5000    " + " " + "  1.7500    ");
}

TEST(ArrayInput, FixedColumnControlRecord) {
  // The record names the unit it is itself read from, so the values follow directly below it.
  // Print code 0 still prints a one-dimensional array, again at five values a line.
  Reader r(DisFile().fixed(kIn, 2.0f, "(FREE)", 0).values({1.0f, 2.0f, 3.0f}).text());
  std::vector<float> a(3);
  u1drel(r.io, a, "                    DELC", kIn, kOut);
  EXPECT_EQ(a, (std::vector<float>{2.0f, 4.0f, 6.0f}));
  const Lines out = r.listing();
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[4], " READING ON UNIT  11 WITH FORMAT: (FREE)");
  EXPECT_EQ(out[3], title("                    DELC"));
  EXPECT_EQ(out[5], std::string(" ") + "  2.0000    " + " " + "  4.0000    " + " " + "  6.0000    ");
}

TEST(ArrayInput, ExternalBinaryIsScaledAndNotPrinted) {
  // Both records name unit 33, so the second array must be read from where the first one ended.
  // Print code -1 leaves out the table but not the name and unit lines.
  Reader r(DisFile().external(33, 2.0f, "(BINARY)", -1).external(33, 1.0f, "(binary)", -1).text());
  testsupport::ByteWriter bin = testsupport::binary_array({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, 3, 2);
  testsupport::add_binary_array(bin, {-1.0f, 0.5f, 7.0f, 8.0f, 9.0f, 10.0f}, 3, 2, 2);
  r.open_bytes(33, "arrays.bin", bin);
  std::vector<float> a(6), b(6);
  u2drel(r.io, a, "TOP", 2, 3, 0, kIn, kOut);
  u2drel(r.io, b, "BOTTOM", 2, 3, 2, kIn, kOut);
  EXPECT_EQ(a, (std::vector<float>{2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f}));
  EXPECT_EQ(b, (std::vector<float>{-1.0f, 0.5f, 7.0f, 8.0f, 9.0f, 10.0f}));
  // The name is indented by one blank for layer 0 and by eleven for a model layer.
  EXPECT_EQ(r.listing(), (Lines{"", "", "", " TOP", " READING BINARY ON UNIT  33", "", "", "",
                                title("BOTTOM", " FOR LAYER   2"), " READING BINARY ON UNIT  33"}));
}

TEST(ArrayInput, OpenCloseFileWithABlankInItsName) {
  Reader r("");
  // The records give bare file names, so the working directory has to be the rig's folder before
  // the arrays are read. Declared after r, this object is destroyed before it.
  testsupport::WorkingDirectory cwd(r.dir.path());
  testsupport::write_file(r.path("my array.txt"), "1 2\n3 4\n");
  testsupport::binary_int_array({1, 0, -1, 1000}, 2, 2).save(r.path("my ibound.bin"));
  r.open_text(kIn, "input.dat",
              DisFile().open_close("my array.txt", 1.0f, "(FREE)", -1).line("OPEN/CLOSE 'my ibound.bin' 0 (BINARY) -1").text());
  std::vector<float> a(4);
  // Layer -1 stands for a cross section, which changes the suffix of the title line.
  u2drel(r.io, a, "K", 2, 2, -1, kIn, kOut);
  EXPECT_EQ(a, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  // The unit must be free again after each array, because the next OPEN/CLOSE record opens its
  // file on the same unit 91.
  EXPECT_FALSE(r.units.is_open(91));
  std::vector<int32_t> ib(4);
  u2dint(r.io, ib, "IBOUND", 2, 2, 0, kIn, kOut);
  EXPECT_EQ(ib, (std::vector<int32_t>{1, 0, -1, 1000}));
  EXPECT_FALSE(r.units.is_open(91));
  EXPECT_EQ(r.listing(), (Lines{"", " OPENING FILE ON UNIT  91:", " my array.txt", "", "", "",
                                title("K", " FOR CROSS SECTION"), " READING ON UNIT  91 WITH FORMAT: (FREE)", "",
                                " OPENING FILE ON UNIT  91:", " my ibound.bin", "", "", "", title("IBOUND"),
                                " READING BINARY ON UNIT  91"}));
}

TEST(ArrayInput, EachRowStartsOnANewLine) {
  // One read per row: what is left on a row's last line is not read into the next row.
  Reader r("INTERNAL 1.0 (6F4.0) -1\n   1   2   3   9   9   9\n   4   5   6\n"
           "INTERNAL 1.0 (FREE) -1\n1 2 3 9 9\n4,5,6\n");
  for (int pass = 0; pass < 2; ++pass) {
    // The nines are decoys. The format (6F4.0) has room for six values on a line, so a reader that
    // carried on would return 1 2 3 9 9 9. The second pass checks the same for free input, with
    // commas in its second row.
    std::vector<float> a(6);
    u2drel(r.io, a, "ROWS", 2, 3, 0, kIn, kOut);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4, 5, 6})) << pass;
  }
}

TEST(ArrayInput, FixedFormOfAnIntegerArrayAndAnExternalOneDimensionalArray) {
  // The fixed form is built by hand: the unit in 10 columns, the integer multiplier 3 in 10, the
  // format in 20 (6 characters and 14 blanks) and the print code in 10.
  Reader r(DisFile().line(iw(11, 10) + iw(3, 10) + "(FREE)" + std::string(14, ' ') + iw(-1, 10)).line("1 2 0").external(33, 0.5f, "(FREE)", -1).text());
  // Unlike the rows of a two-dimensional array, a one-dimensional array is a single read, so its
  // three values may be spread over two lines.
  r.open_text(33, "widths.txt", "10 20\n30\n");
  std::vector<int32_t> ib(3);
  u2dint(r.io, ib, "IBOUND", 1, 3, 0, kIn, kOut);
  EXPECT_EQ(ib, (std::vector<int32_t>{3, 6, 0}));
  std::vector<float> w(3);
  u1drel(r.io, w, "                    DELR", kIn, kOut);
  EXPECT_EQ(w, (std::vector<float>{5, 10, 15}));
  EXPECT_EQ(r.listing().back(), " READING ON UNIT  33 WITH FORMAT: (FREE)");
}

TEST(ArrayInput, IntegerPrintForms) {
  // Print codes 0 and 12 print as code 6 (I11, ten a line).
  for (int code : {3, 6, 0, 12}) {
    SCOPED_TRACE(code);
    Reader r(DisFile().internal_ints({1, -2, 30, 4, 5, 6000}, 1, code, 3).text());
    std::vector<int32_t> ib(6);
    u2dint(r.io, ib, "IBOUND", 2, 3, 1, kIn, kOut);
    EXPECT_EQ(ib, (std::vector<int32_t>{1, -2, 30, 4, 5, 6000}));
    const Lines out = r.listing();
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[3], title("IBOUND", " FOR LAYER   1"));
    // The first five lines are three empty ones, the title and the format line; the table starts
    // with its own empty line.
    const Lines table(out.begin() + 5, out.end());
    if (code == 3) {
      // Code 3 gives three digits a value, so 6000 does not fit and prints as asterisks. The rule
      // is 4 + 3 * 4 = 16 dashes here and 4 + 3 * 12 = 40 in the wide form.
      EXPECT_EQ(table, (Lines{"", " " + std::string(4, ' ') + iw(1, 4) + iw(2, 4) + iw(3, 4), " " + std::string(16, '-'),
                              "0  1 " + (" " + iw(1, 3)) + (" " + iw(-2, 3)) + (" " + iw(30, 3)),
                              "0  2 " + (" " + iw(4, 3)) + (" " + iw(5, 3)) + " ***"}));
    } else {
      EXPECT_EQ(table, (Lines{"", " " + std::string(4, ' ') + iw(1, 12) + iw(2, 12) + iw(3, 12), " " + std::string(40, '-'),
                              "0  1 " + (" " + iw(1, 11)) + (" " + iw(-2, 11)) + (" " + iw(30, 11)),
                              "0  2 " + (" " + iw(4, 11)) + (" " + iw(5, 11)) + (" " + iw(6000, 11))}));
    }
  }
}

TEST(ArrayInput, IntegerScaling) {
  Reader r(DisFile().internal_ints({1, -2, 3}, -3).internal_ints({100000, 1}, 100000).text());
  std::vector<int32_t> ib(3);
  u2dint(r.io, ib, "ZONES", 1, 3, 0, kIn, kOut);
  EXPECT_EQ(ib, (std::vector<int32_t>{-3, 6, -9}));
  std::vector<int32_t> big(2);
  // 100000 * 100000 is 10^10, beyond the 32-bit maximum of 2147483647, so the run must stop with a
  // message naming the array.
  EXPECT_NE(r.exit_code([&] { u2dint(r.io, big, "ZONES", 1, 2, 0, kIn, kOut); }), 0);
  EXPECT_NE(r.con.out().find("ZONES"), std::string::npos) << r.con.out();
}

TEST(Ucolno, HeadingsLimitsAndWideLabels) {
  UnitHarness h;
  h.open_new(kOut, "summary.pth");
  ucolno(h.io, 998, 1001, 0, 4, 5, kOut);  // four-digit labels are written whole
  ucolno(h.io, 1, 30, 4, 30, 5, kOut);     // 4 + 30 * 5 = 154 > 130: dashes only, capped
  ucolno(h.io, 1, 3, 4, 2, 3, kOut);       // two labels a line
  // The rule is as long as the indent plus the labels of one full line: 0 + 4 * 5 = 20 in the
  // first call, and 4 + 2 * 3 = 10 in the third, where the third label wraps.
  EXPECT_EQ(h.lines("summary.pth"), (Lines{"", "   998  999 1000 1001", " " + std::string(20, '-'), "",
                                           " " + std::string(130, '-'), "", "       1  2", "       3",
                                           " " + std::string(10, '-')}));
}

struct ErrorCase {
  const char* what;
  std::string input;
  std::vector<std::string> expect;  // texts the messages must hold
};

TEST(ArrayInput, BadControlRecordsAndDamagedDataStopTheRun) {
  // Each input is read as a 2 by 3 array of layer 2, so the layer number appears in the first
  // message. An unreadable record is echoed in upper case, but a bad constant is quoted as typed.
  const ErrorCase cases[] = {
      {"unreadable fixed form", "bogus 1.0 (FREE) 0\n",
       {"\n ERROR READING ARRAY CONTROL RECORD FOR " + pad24("TEST ARRAY") + " FOR LAYER   2:\n BOGUS 1.0 (FREE) 0\n"}},
      {"no control record", "", {"ERROR READING TEST ARRAY ON UNIT  11: END OF FILE", "input.dat"}},
      {"values missing", "INTERNAL 1.0 (FREE) 0\n1 2 3\n4 5\n", {"ERROR READING TEST ARRAY ON UNIT  11: END OF FILE"}},
      {"explicit format too short", "INTERNAL 1.0 (3F4.0) 0\n   1   2   3\n", {"END OF FILE"}},
      {"not a number", "INTERNAL 1.0 (FREE) 0\n1 2 x\n", {"ERROR READING TEST ARRAY ON UNIT  11: READ ERROR"}},
      {"binary array shorter than its header says", "EXTERNAL 33 1.0 (BINARY) 0\n",
       {"ERROR READING TEST ARRAY ON UNIT  33: END OF FILE", "short.bin"}},
      {"unit not open", "EXTERNAL 55 1.0 (FREE) 0\n", {"UNIT  55 NAMED BY THE ARRAY CONTROL RECORD FOR TEST ARRAY IS NOT OPEN"}},
      // A binary unit whose magnitude is no 4-byte integer.
      {"unit -2147483648", "EXTERNAL -2147483648 1.0 (FREE) 0\n",
       {"UNIT**** NAMED BY THE ARRAY CONTROL RECORD FOR TEST ARRAY IS NOT OPEN"}},
      {"missing OPEN/CLOSE file", "OPEN/CLOSE 'no such file.txt' 1.0 (FREE) 0\n",
       {"ERROR OPENING FILE ON UNIT  91 FOR TEST ARRAY", "no such file.txt"}},
      {"invalid format", "INTERNAL 1.0 (10Q8.2) 0\n", {"INVALID FORMAT (10Q8.2) IN ARRAY CONTROL RECORD FOR TEST ARRAY"}},
      {"missing format", "INTERNAL 1.0\n", {"INVALID FORMAT (BLANK)"}},
      {"bad constant", "CONSTANT abc\n", {"ERROR CONVERTING \"abc\" TO A REAL NUMBER"}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reader r(c.input);
    // The header announces 3 by 2 values but only five follow. The file is opened for every case,
    // though only the binary one reads it.
    r.open_bytes(33, "short.bin", testsupport::binary_array({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 3, 2));
    std::vector<float> a(6);
    EXPECT_NE(r.exit_code([&] { u2drel(r.io, a, "TEST ARRAY", 2, 3, 2, kIn, kOut); }), 0);
    std::string all = r.con.out();
    // Console and listing are joined so that a text may turn up in either. Putting the line ends
    // back lets an expected text span several lines.
    for (const std::string& l : r.listing()) all += l + "\n";
    for (const std::string& e : c.expect) EXPECT_NE(all.find(e), std::string::npos) << all;
  }
}

}  // namespace
