// Fortran-style fields: the writer and the reader against a golden table that gfortran produced
// (tests/common/fortran_fields_table.inc, made by tools/gen_fortran_table.sh; the compiler is named
// in its first lines), plus format compilation, free-format output and list-directed input.
#include "common/fortran_format.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using fortran::Format;
using fortran::ReadStatus;
using fortran::StringLineSource;
using fortran::Target;
using fortran::Value;

struct FieldCase {
  const char* fmt;
  char kind;  // 'f' float, 'd' double, 'i' integer
  uint64_t bits;
  const char* expected;
};
struct RecordCase {
  const char* fmt;
  std::vector<Value> values;
  const char* expected;
};
struct ReadCase {
  const char* fmt;
  const char* record;
  char kind;  // 'f' float target, 'i' int32 target
  bool ok;
  uint64_t bits;
};

#include "tests/common/fortran_fields_table.inc"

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
  line.reserve(200);
  const char* data = line.data();
  for (int k = 0; k < 100; ++k) {
    line.clear();
    f(line, k, 2, 1.5f, 2.5f, 3.5f, 4.5f, 7);
  }
  EXPECT_EQ(data, line.data());  // no reallocation once the buffer has grown
  // A copy is an independent format.
  Format g = f;
  Format h("(I2)");
  h = g;
  line.clear();
  h(line, 99, 2, 1.5f, 2.5f, 3.5f, 4.5f, 7);
  EXPECT_EQ(line.substr(0, 10), "   99    2");
}

TEST(FortranWrite, SingleFieldHelpers) {
  std::string s;
  fortran::put_i(s, -42, 6);
  fortran::put_f(s, 9.99995f, 7, 4);
  fortran::put_e(s, 1234.5, 12, 4, 1);
  fortran::put_g(s, 0.999995, 12, 5);
  fortran::put_a(s, "abc", 5);
  fortran::put_a(s, "abcdef", 2);
  fortran::put_a(s, "xy");
  fortran::put_x(s, 3);
  EXPECT_EQ(s, "   -4210.0000  1.2345E+03  1.0000      abcabxy   ");
}

TEST(FortranWrite, ValueOfTheWrongKindShowsAsAsterisks) {
  std::string s;
  Format("(I4,A3,F5.1,G6.1,G4.1)")(s, 1.5, 7, "x", 12, "ab");
  EXPECT_EQ(s, "************    12  ab");
}

TEST(FortranWrite, ValuesBeyondADatalessFormatAreDropped) {
  std::string s;
  Format("('A',2X)")(s, 1, 2);
  EXPECT_EQ(s, "A");
  s.clear();
  Format("(I2,(1X))")(s, 1, 2);  // the part it would revert to takes no values
  EXPECT_EQ(s, " 1");
}

TEST(FortranFormat, CompilesDespiteCaseBlanksAndCommas) {
  std::string s;
  Format(" ( i3 , 1 p e 1 2 . 4, 2x f6.2 ) ")(s, 5, 1.5, 2.25);
  EXPECT_EQ(s, "  5  1.5000E+00   22.50");
}

TEST(FortranFormat, RefusesMalformedText) {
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
    EXPECT_STREQ(e.what(), "INVALID FORMAT (I5,Q3): unknown edit descriptor AT COLUMN 5");
  }
}

TEST(FortranFreeOutput, OneRepresentationForReals) {
  struct Case {
    double v;
    bool as_float;
    const char* text;
  };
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
    if (c.as_float)
      fortran::put_free(s, static_cast<float>(c.v));
    else
      fortran::put_free(s, c.v);
    EXPECT_EQ(s, c.text);
  }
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
  if (std::strcmp(c.record, "--1") == 0 || std::strcmp(c.record, "3.40282357E38") == 0) {
    ok = false;
    return true;
  }
  return false;
}

TEST(FortranRead, SingleFieldsMatchGfortran) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(std::string(c.fmt) + " [" + c.record + "]");
    Format f(c.fmt);
    StringLineSource src(std::string_view(c.record).empty() ? std::string_view("\n") : c.record);
    bool ok = c.ok;
    const bool dev = deviates(c, ok);
    if (c.kind == 'f') {
      float v = -7.0f;
      ReadStatus st = f.read(src, {Target(&v)});
      ASSERT_EQ(st == ReadStatus::Ok, ok);
      if (ok && !dev) {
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

}  // namespace
