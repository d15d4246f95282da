// Fortran-style fields: the writer and the reader against a golden table that gfortran produced
// (tests/common/fortran_fields_table.inc, made by tools/gen_fortran_table.sh; the compiler is named
// in its first lines), plus format compilation, free-format output and list-directed input.
#include "common/fortran_format.h"

#include <bit>
#include <charconv>
#include <random>
#include <climits>
#include <limits>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "common/fortran_digits.h"
#include "tests/support/test_support.h"

namespace {

using fortran::Format;
using fortran::ReadStatus;
using fortran::StringLineSource;
using fortran::Target;
using fortran::Value;

// The value is kept as its bit pattern, so no decimal conversion can alter it on the way into the
// test. A float uses the low 32 bits.
struct FieldCase {
  const char* fmt;
  char kind;  // 'f' float, 'd' double, 'i' integer
  uint64_t bits;
  const char* expected;
};
// All values go to one write call, so a case can also cover what happens between fields, such as
// reversion or a scale factor that stays in force.
struct RecordCase {
  const char* fmt;
  std::vector<Value> values;
  const char* expected;
};
// The bits are compared only for a read that is expected to succeed.
struct ReadCase {
  const char* fmt;
  const char* record;
  char kind;  // 'f' float target, 'i' int32 target
  bool ok;
  uint64_t bits;
};

// The bits need n entries even when the status is End or Error, because the arrays are compared
// after such reads too. Elements that a read never reached still hold the -7 the test puts there.
struct ArrayReadCase {
  const char* fmt;  // "*": list-directed
  const char* text;
  char kind;  // 'f' float elements, 'i' int32 elements
  int n;
  int status;  // 0 Ok, -1 End, 1 Error
  std::vector<uint32_t> bits;
};

#include "tests/common/fortran_fields_table.inc"

// A kind other than 'f' and 'd' takes the integer path.
Value value_of(const FieldCase& c) {
  if (c.kind == 'f') return Value(std::bit_cast<float>(static_cast<uint32_t>(c.bits)));
  if (c.kind == 'd') return Value(std::bit_cast<double>(c.bits));
  return Value(static_cast<long long>(c.bits));
}

TEST(FortranWrite, SingleFieldsMatchGfortran) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(std::string(c.fmt) + " bits 0x" + std::to_string(c.bits));
    Format f(c.fmt);
    std::string out;
    Value v = value_of(c);
    f.write(out, std::span<const Value>(&v, 1));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(FortranWrite, RecordsMatchGfortran) {
  for (const RecordCase& c : kRecordCases) {
    SCOPED_TRACE(c.fmt);
    Format f(c.fmt);
    std::string out;
    f.write(out, c.values);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(FortranWrite, AppendsToTheBufferAndReusesIt) {
  const Format f("(I5,I5,1P,E15.7,3(1X,E15.7),1X,I3)");
  std::string line = "head:";
  f(line, 1, 2, 1.5f, 2.5f, 3.5f, 4.5f, 7);
  EXPECT_EQ(line, "head:    1    2  1.5000000E+00   2.5000000E+00   3.5000000E+00   4.5000000E+00   7");
  // Each pass writes 5 + 5 + 15 + 3 * 16 + 4 = 77 columns, well under the 200 reserved, and clear
  // keeps the capacity. The data pointer therefore has to stay the same.
  line.reserve(200);
  const char* data = line.data();
  for (int k = 0; k < 100; ++k) {
    line.clear();
    f(line, k, 2, 1.5f, 2.5f, 3.5f, 4.5f, 7);
  }
  EXPECT_EQ(data, line.data());  // no reallocation once the buffer has grown
  // A copy is an independent format.
  Format g = f;
  // The target starts with a different format, so the five-column fields in the result show that
  // assignment replaced the old one entirely.
  Format h("(I2)");
  h = g;
  line.clear();
  h(line, 99, 2, 1.5f, 2.5f, 3.5f, 4.5f, 7);
  EXPECT_EQ(line.substr(0, 10), "   99    2");
}

TEST(FortranWrite, SingleFieldHelpers) {
  std::string s;
  fortran::put_i(s, -42, 6);
  // Rounding to four decimals carries 9.99995 over to 10.0000, which fills the seven columns
  // exactly.
  fortran::put_f(s, 9.99995f, 7, 4);
  fortran::put_e(s, 1234.5, 12, 4, 1);
  // 0.999995 rounds up to 1 at five digits, so G must pick its decimals for the next decade:
  // 1.0000, followed by the four blanks that stand where an exponent would go.
  fortran::put_g(s, 0.999995, 12, 5);
  fortran::put_a(s, "abc", 5);
  fortran::put_a(s, "abcdef", 2);
  fortran::put_a(s, "xy");
  fortran::put_x(s, 3);
  EXPECT_EQ(s, "   -4210.0000  1.2345E+03  1.0000      abcabxy   ");
}

TEST(FortranWrite, ValueOfTheWrongKindShowsAsAsterisks) {
  std::string s;
  // The real under I4, the integer under A3 and the text under F5.1 fill their fields with 4 + 3 +
  // 5 = 12 asterisks. G takes either kind, so 12 and "ab" are written right-aligned.
  Format("(I4,A3,F5.1,G6.1,G4.1)")(s, 1.5, 7, "x", 12, "ab");
  EXPECT_EQ(s, "************    12  ab");
}

TEST(FortranWrite, ValuesBeyondADatalessFormatAreDropped) {
  std::string s;
  // The trailing 2X leaves no blanks, since a skipped position appears only when something is
  // written after it.
  Format("('A',2X)")(s, 1, 2);
  EXPECT_EQ(s, "A");
  s.clear();
  Format("(I2,(1X))")(s, 1, 2);  // the part it would revert to takes no values
  EXPECT_EQ(s, " 1");
}

TEST(FortranFormat, CompilesDespiteCaseBlanksAndCommas) {
  std::string s;
  // Blanks are ignored even inside the width 12. The scale factor 1P stays in force for the later
  // F field, which multiplies by ten and shows 2.25 as 22.50.
  Format(" ( i3 , 1 p e 1 2 . 4, 2x f6.2 ) ")(s, 5, 1.5, 2.25);
  EXPECT_EQ(s, "  5  1.5000E+00   22.50");
}

TEST(FortranFormat, RefusesMalformedText) {
  // The list mixes unbalanced parentheses, missing widths or decimals, zero counts and widths,
  // unknown words, misplaced signs and numbers too large to accept. Each must be refused at
  // compile time, before a value is written or read.
  const char* bad[] = {"",       "I5",      "(I5",      "(I5))",   "(F8)",    "(F8.)",       "(E12)",
                       "(Q5)",   "('abc)",  "(0I5)",    "(0X)",    "(A0)",    "(FREE)",      "(BINARY)",
                       "(T0)",   "(5H12)",  "(-2X)",    "(+3I5)",  "(E0.3)",  "(I999999)",   "(999999999I5)",
                       "(E10.3E0)",
                       "(((((((((((((((((((((((((((((((((I1)))))))))))))))))))))))))))))))))"};
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    EXPECT_THROW(Format f(t), std::invalid_argument);
  }
  try {
    Format f("(I5,Q3)");
  } catch (const std::invalid_argument& e) {
    // The column counts from 1 and includes the opening parenthesis, which puts Q at 5.
    EXPECT_STREQ(e.what(), "INVALID FORMAT (I5,Q3): unknown edit descriptor AT COLUMN 5");
  }
}

TEST(FortranFreeOutput, OneRepresentationForReals) {
  struct Case {
    double v;
    bool as_float;
    const char* text;
  };
  // Reals print with the fewest digits that read back to the same value, so 1/3 takes 8 digits as
  // a float and 16 as a double. The neighbouring cases pin the change to exponent form: 0.0001 and
  // 1234567.0 stay plain, while 1.0E-05 and 1.0E+07 do not.
  const Case cases[] = {
      {0.0, true, " 0.0"},           {-0.0, true, " -0.0"},         {5.0, true, " 5.0"},
      {0.1, true, " 0.1"},           {0.1, false, " 0.1"},          {123.5, true, " 123.5"},
      {-2.75e-3, true, " -0.00275"}, {1.0e-4, true, " 0.0001"},     {1.0e-5, true, " 1.0E-05"},
      {1234567.0, true, " 1234567.0"}, {1.0e7, true, " 1.0E+07"},   {3.4028234663852886e38, true, " 3.4028235E+38"},
      {1.0e100, false, " 1.0E+100"}, {1.0 / 3.0, false, " 0.3333333333333333"},
      {1.0f / 3.0f, true, " 0.33333334"}, {1.4e-45, true, " 1.0E-45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string s;
    // The cast selects the float overload. Passed as a double, the largest float would need many
    // more digits than 3.4028235.
    if (c.as_float)
      fortran::put_free(s, static_cast<float>(c.v));
    else
      fortran::put_free(s, c.v);
    EXPECT_EQ(s, c.text);
  }
  // Every item brings its own leading blank, the text included, so items can be appended in turn
  // without separators.
  std::string s;
  fortran::put_free(s, "NUMBER OF PARTICLES =");
  fortran::put_free(s, 12);
  fortran::put_free(s, int64_t{-3});
  fortran::put_free(s, 2.5f);
  fortran::put_free(s, std::numeric_limits<float>::infinity());
  fortran::put_free(s, -std::numeric_limits<double>::infinity());
  fortran::put_free(s, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s, " NUMBER OF PARTICLES = 12 -3 2.5 Infinity -Infinity NaN");
}

// Cases where the reader deliberately differs from gfortran: "--1" is not a number (gfortran
// reads -0.0), and a value beyond the float range is an error (gfortran reads Infinity).
bool deviates(const ReadCase& c, bool& ok) {
  // The golden table stays as gfortran wrote it and the expectation is overridden here. The match
  // is on the record text alone, so it holds for these records under any format.
  if (std::strcmp(c.record, "--1") == 0 || std::strcmp(c.record, "3.40282357E38") == 0 ||
      std::strcmp(c.record, "1E39") == 0) {
    ok = false;
    return true;
  }
  return false;
}

TEST(FortranRead, SingleFieldsMatchGfortran) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(std::string(c.fmt) + " [" + c.record + "]");
    Format f(c.fmt);
    // An empty source has no record at all and would report End. A lone line end gives the one
    // blank record that the case means.
    StringLineSource src(std::string_view(c.record).empty() ? std::string_view("\n") : c.record);
    bool ok = c.ok;
    const bool dev = deviates(c, ok);
    if (c.kind == 'f') {
      float v = -7.0f;
      ReadStatus st = f.read(src, {Target(&v)});
      ASSERT_EQ(st == ReadStatus::Ok, ok);
      if (ok && !dev) {
        // Comparing bits rather than values tells -0.0 from 0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(v), static_cast<uint32_t>(c.bits)) << v;
      }
    } else {
      int32_t v = -7;
      ReadStatus st = f.read(src, {Target(&v)});
      ASSERT_EQ(st == ReadStatus::Ok, ok);
      if (ok && !dev) {
        EXPECT_EQ(static_cast<uint32_t>(v), static_cast<uint32_t>(c.bits));
      }
    }
  }
}

TEST(FortranRead, WholeReadsMatchGfortran) {
  for (const ArrayReadCase& c : kArrayReadCases) {
    SCOPED_TRACE(std::string(c.fmt) + " [" + c.text + "]");
    int expected = c.status;
    // A '/' that is the very last character of a file without a line end ends the read normally
    // here; gfortran reports the end of the file.
    if (std::strcmp(c.text, "1/") == 0) expected = 0;
    StringLineSource src(c.text);
    const size_t n = static_cast<size_t>(c.n);
    std::vector<float> f(n, -7.0f);
    std::vector<int32_t> i(n, -7);
    ReadStatus st;
    const bool free = std::strcmp(c.fmt, "*") == 0;
    if (c.kind == 'f')
      st = free ? fortran::read_free_reals(src, f.data(), n) : Format(c.fmt).read_reals(src, f.data(), n);
    else
      st = free ? fortran::read_free_ints(src, i.data(), n) : Format(c.fmt).read_ints(src, i.data(), n);
    const ReadStatus want = expected == 0 ? ReadStatus::Ok : expected < 0 ? ReadStatus::End : ReadStatus::Error;
    EXPECT_EQ(static_cast<int>(st), static_cast<int>(want));
    // Elements are compared only where the table's status was kept, because its bits belong to
    // gfortran's outcome.
    for (size_t k = 0; k < n && expected == c.status; ++k) {
      const uint32_t got = c.kind == 'f' ? std::bit_cast<uint32_t>(f[k]) : static_cast<uint32_t>(i[k]);
      EXPECT_EQ(got, c.bits[k]) << "element " << k + 1;
    }
  }
}

TEST(FortranRead, MixedTargetsTextsAndReversion) {
  StringLineSource src("NAME  12  1.50\r\nWELL   7 -2.25\nX\n");
  std::string a, b, c;
  int32_t i = 0, j = 0, k = 0;
  float x = 0, y = 0, z = -1;
  const Format f("(A4,2X,I2,F6.2)");
  // Three values are taken per pass, so nine targets make the format start over twice, each time
  // on a new record. The first record ends in CR LF and the others in LF, which must make no
  // difference.
  ASSERT_EQ(f.read(src, {Target(&a), Target(&i), Target(&x), Target(&b), Target(&j), Target(&y), Target(&c),
                         Target(&k), Target(&z)}),
            ReadStatus::Ok);
  EXPECT_EQ(a, "NAME");
  EXPECT_EQ(i, 12);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(b, "WELL");
  EXPECT_EQ(j, 7);
  EXPECT_EQ(y, -2.25f);
  EXPECT_EQ(c, "X   ");  // a short record reads as if padded with blanks
  EXPECT_EQ(k, 0);
  EXPECT_EQ(z, 0.0f);
  // A alone takes the rest of the record; a text target refuses a numeric field.
  StringLineSource src2("12 rest of it\n");
  std::string rest;
  int32_t n = 0;
  ASSERT_EQ(Format("(I2,1X,A)").read(src2, {Target(&n), Target(&rest)}), ReadStatus::Ok);
  EXPECT_EQ(rest, "rest of it");
  StringLineSource src3("12\n");
  EXPECT_EQ(Format("(F2.0)").read(src3, {Target(&rest)}), ReadStatus::Error);
}

TEST(FortranRead, EndsAndRefusals) {
  float v[4] = {-7, -7, -7, -7};
  {
    // With no record to read, the result is End rather than zeros from a blank record.
    StringLineSource src("");
    EXPECT_EQ(Format("(4F5.0)").read_reals(src, v, 4), ReadStatus::End);
  }
  {
    StringLineSource src("skipped\nnext\n");  // a read of nothing still takes one record
    EXPECT_EQ(Format("(F5.0)").read_reals(src, v, 0), ReadStatus::Ok);
    std::string line;
    ASSERT_TRUE(src.next(line));
    EXPECT_EQ(line, "next");
  }
  // Formats that can never take the values: no data descriptor at all or none to revert to, and
  // a damaged format that would walk billions of positions without taking a value.
  const char* dataless[] = {"(1X)", "('abc')", "(F5.0,(1X))", "(F1.0,99999(99999(1X)),F1.0)"};
  for (const char* t : dataless) {
    SCOPED_TRACE(t);
    StringLineSource src("1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7 8\n");
    EXPECT_EQ(Format(t).read_reals(src, v, 4), ReadStatus::Error);
  }
  // A unit whose read fails reports Error, not End.
  struct Broken : fortran::LineSource {
    bool next(std::string&) override {
      // Returning false alone means the end of the input; the status is what lets the reader tell
      // a failure from it.
      status = common::IoStatus::Error;
      return false;
    }
  } broken;
  EXPECT_EQ(Format("(F5.0)").read_reals(broken, v, 1), ReadStatus::Error);
  EXPECT_EQ(fortran::read_free_reals(broken, v, 1), ReadStatus::Error);
  // Empty groups are refused when the format is compiled.
  EXPECT_THROW(Format("(I5,())"), std::invalid_argument);
}

TEST(FortranRead, ThroughAUnitOfTheUnitTable) {
  testsupport::TempDir d;
  testsupport::write_file(d / "arr.txt", "    1.00    2.00    3.00\n    4.00\n");
  common::UnitTable units;
  ASSERT_TRUE(units.open(33, (d / "arr.txt").string(), common::OpenStatus::Old, common::Form::Text));
  fortran::UnitLineSource src(units.at(33));
  // The nines show that the blank fields of the short second record are stored as zeros and do not
  // leave the targets as they were. After two records the source is used up, so the third read
  // gives End.
  float row1[3] = {}, row2[3] = {9, 9, 9};
  const Format f("(3F8.2)");
  ASSERT_EQ(f.read_reals(src, row1, 3), ReadStatus::Ok);
  ASSERT_EQ(f.read_reals(src, row2, 3), ReadStatus::Ok);
  EXPECT_EQ(row1[2], 3.0f);
  EXPECT_EQ(row2[0], 4.0f);
  EXPECT_EQ(row2[1], 0.0f);
  EXPECT_EQ(f.read_reals(src, row2, 1), ReadStatus::End);
}

TEST(FortranFields, WordScannerHelpers) {
  struct IntCase {
    const char* field;
    bool ok;
    int32_t v;
  };
  // A blank field counts as zero and blanks between digits are dropped, so "1 2" is 12. Both ends
  // of the 32-bit range are accepted and 2147483648 is refused.
  const IntCase ints[] = {
      {"                  12", true, 12},  {"                 -12", true, -12}, {"                    ", true, 0},
      {"", true, 0},                      {"1 2", true, 12},                  {"+7", true, 7},
      {"-2147483648", true, INT32_MIN},   {"2147483647", true, INT32_MAX},    {"2147483648", false, 0},
      {"99999999999999999999", false, 0}, {"1.5", false, 0},                  {"12A", false, 0},
      {"-", false, 0},                    {"1-2", false, 0},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.field);
    int32_t v = -99;
    EXPECT_EQ(fortran::parse_int_field(c.field, v), c.ok);
    // A refused field must leave the target untouched, hence the -99 put there first.
    EXPECT_EQ(v, c.ok ? c.v : -99);
  }
  struct RealCase {
    const char* field;
    int d;
    bool ok;
    float v;
  };
  // The decimal count applies only to a field without a point: "15" with 1 gives 1.5. An exponent
  // may use D or just a sign. Too small a value becomes zero, while one too large is an error.
  const RealCase reals[] = {
      {"                 1.5", 0, true, 1.5f}, {"               1.5E3", 0, true, 1500.0f},
      {"1.0D5", 0, true, 1.0e5f},             {"1.0+05", 0, true, 1.0e5f},
      {"15", 1, true, 1.5f},                  {"15", 0, true, 15.0f},
      {"", 0, true, 0.0f},                    {"0.1", 0, true, 0.1f},
      {"3.4028235E38", 0, true, 3.4028235e38f}, {"1e39", 0, false, 0},
      {"1e-50", 0, true, 0.0f},               {"1.5.", 0, false, 0},
      {"ABC", 0, false, 0},                   {"1.5E", 0, false, 0},
  };
  for (const RealCase& c : reals) {
    SCOPED_TRACE(c.field);
    float v = -99.0f;
    EXPECT_EQ(fortran::parse_real_field(c.field, c.d, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.v : -99.0f);
  }
}

// The integer digit path against std::to_chars (exact by definition) over random floats and
// doubles of every magnitude, and values on rounding ties.
TEST(FortranDigits, AgreeWithToChars) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(12345);
  std::vector<double> values = {0.125, 0.375, 2.5, 9.99995, 0.999995, 1e22, 1e23, 5e-324, 1.7976931348623157e308,
                                123456789012345678.0, 0.5, 1.0, 99999.5, 4.35, 1.0 / 3.0};
  for (int k = 0; k < 4000; ++k) {
    const uint64_t bits = rng();
    // Random bit patterns spread the values over the whole exponent range. The mask clears the
    // sign bit, so only magnitudes are tested, and infinities, NaN and zero are left out.
    double d = std::bit_cast<double>(bits & 0x7FFFFFFFFFFFFFFFull);
    if (std::isfinite(d) && d != 0.0) values.push_back(d);
    float f = std::bit_cast<float>(static_cast<uint32_t>(bits) & 0x7FFFFFFFu);
    if (std::isfinite(f) && f != 0.0f) values.push_back(f);
    // Values of everyday magnitude, and halves that are exact ties at some precision.
    values.push_back(std::ldexp(static_cast<double>(bits >> 40), static_cast<int>(bits % 60) - 40));
    // Multiples of 1/8 are exact in a float, so many lie exactly halfway at two decimals, as 0.125
    // does.
    values.push_back(static_cast<float>((bits >> 44) % 100000) / 8.0f);
  }
  char a[fortran::kDigitBuffer + 64], b[fortran::kDigitBuffer + 64];
  for (double v : values) {
    for (int sig : {1, 2, 5, 6, 7, 8, 9, 12, 17, 18, 25}) {
      // The digits come back without a point and the decimal exponent is the return value: 1234.5
      // at 5 digits gives "12345" and 3. The test puts in the point and exponent to compare with
      // 1.2345e+03. to_chars counts only digits after the point, hence sig - 1.
      const int x = fortran::sig_digits(v, sig, a);
      auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, sig - 1);
      std::string ref(b, r.ptr);
      std::string mine = std::string(1, a[0]) + (sig > 1 ? "." + std::string(a + 1, static_cast<size_t>(sig - 1)) : "");
      char e[16];
      // The sign and at least two exponent digits follow the form to_chars writes, such as e+03 or
      // e-324.
      std::snprintf(e, sizeof e, "e%+03d", x);
      ASSERT_EQ(mine + e, ref) << "sig " << sig;
    }
    for (int p : {0, 1, 2, 4, 7, 10, 20}) {
      // Fixed form writes out every digit before the point, so huge values are left to the check
      // above to keep the text within the buffers.
      if (v > 1e250) continue;
      const int n = fortran::fixed_digits(v, p, a);
      auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, p);
      std::string ref;
      // The return value is the number of digits, and the digits hold no point, so it is removed
      // from the reference too. The zero before the point stays: "0.12" becomes "012".
      for (const char* c = b; c < r.ptr; ++c)
        if (*c != '.') ref.push_back(*c);
      ASSERT_EQ(std::string(a, static_cast<size_t>(n)), ref) << "p " << p << " v " << v;
    }
  }
}

}  // namespace
