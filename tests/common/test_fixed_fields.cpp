// The fields and layouts of fixed record layouts against the general format engine: every field
// form on random values that stress it (a million values for flowlog's G16.8 and G15.7), the floats
// around every decade bound of the G fields, and the layout compiler on the layouts' texts.
#include "common/fixed_layout.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "common/fortran_format.h"
#include "tests/support/field_values.h"

namespace {

using testsupport::FieldValues;

constexpr int kMany = testsupport::kRandomCount;
using testsupport::float_bits;

// One field form: the fixed writer and the general engine's text for the same value.
struct FieldForm {
  const char* name;
  int sig;  // significant digits (reals) or width (integers) the values are drawn for
  char* (*fixed)(char*, float, int32_t);
  std::string (*general)(float, int32_t);
  bool integer;
};

template <int W>
char* fixed_i(char* p, float, int32_t v) {
  return fortran::fixed::put_i<W>(p, v);
}
template <int W, int D, int S>
char* fixed_e(char* p, float v, int32_t) {
  return fortran::fixed::put_e<W, D, S>(p, v);
}
template <int W, int D>
char* fixed_g(char* p, float v, int32_t) {
  return fortran::fixed::put_g<W, D>(p, v);
}
template <int W>
std::string general_i(float, int32_t v) {
  std::string s;
  fortran::put_i(s, v, W);
  return s;
}
template <int W, int D, int S>
std::string general_e(float v, int32_t) {
  std::string s;
  fortran::put_e(s, v, W, D, S);
  return s;
}
template <int W, int D>
std::string general_g(float v, int32_t) {
  std::string s;
  fortran::put_g(s, v, W, D);
  return s;
}

// The forms the layouts use, and the edges of the forms: no room for a sign (1PE11.5), the zero
// before the point kept only without a sign (E9.3), wide and narrow G.
const FieldForm kForms[] = {
    {"I3", 3, fixed_i<3>, general_i<3>, true},
    {"I5", 5, fixed_i<5>, general_i<5>, true},
    {"I7", 7, fixed_i<7>, general_i<7>, true},
    {"I8", 8, fixed_i<8>, general_i<8>, true},
    {"I12", 10, fixed_i<12>, general_i<12>, true},
    {"1PE12.5", 6, fixed_e<12, 5, 1>, general_e<12, 5, 1>, false},
    {"1PE11.5", 6, fixed_e<11, 5, 1>, general_e<11, 5, 1>, false},
    {"1PE10.2", 3, fixed_e<10, 2, 1>, general_e<10, 2, 1>, false},
    {"E15.6", 6, fixed_e<15, 6, 0>, general_e<15, 6, 0>, false},
    {"E9.3", 3, fixed_e<9, 3, 0>, general_e<9, 3, 0>, false},
    {"G16.8", 8, fixed_g<16, 8>, general_g<16, 8>, false},
    {"G15.7", 7, fixed_g<15, 7>, general_g<15, 7>, false},
    {"G12.5", 5, fixed_g<12, 5>, general_g<12, 5>, false},
    {"G11.4", 4, fixed_g<11, 4>, general_g<11, 4>, false},
    {"G10.3", 3, fixed_g<10, 3>, general_g<10, 3>, false},
    {"G6.1", 1, fixed_g<6, 1>, general_g<6, 1>, false},
};

void expect_same(const FieldForm& f, float v, int32_t i, int& failures) {
  char buf[64 + fortran::fixed::kFieldSlack];
  const char* end = f.fixed(buf, v, i);
  const std::string want = f.general(v, i);
  const std::string got(buf, static_cast<size_t>(end - buf));
  if (got != want && ++failures <= 10)
    ADD_FAILURE() << f.name << " of " << (f.integer ? std::to_string(i) : float_bits(v)) << ": general [" << want
                  << "] fixed [" << got << "]";
}

TEST(FixedFields, EveryFormMatchesTheGeneralEngineOnRandomValues) {
  for (const FieldForm& f : kForms) {
    SCOPED_TRACE(f.name);
    FieldValues gen(std::string_view(f.name).size() * 7919 + static_cast<uint64_t>(f.sig));
    // flowlog's table fields get the whole count (a million); the others a fifth of it.
    const int n = std::string_view(f.name) == "G16.8" || std::string_view(f.name) == "G15.7" ? kMany : kMany / 5;
    int failures = 0;
    for (int k = 0; k < n; ++k) {
      if (f.integer)
        expect_same(f, 0.0f, gen.integer(f.sig), failures);
      else
        expect_same(f, gen.real(f.sig), 0, failures);
    }
    EXPECT_EQ(failures, 0);
  }
}

// The floats on both sides of every bound where G changes its decimals or takes the exponent form,
// 10^j and 10^j * (1 - 0.5 / 10^d), and of the powers of ten for E.
TEST(FixedFields, DecadeBoundsMatchTheGeneralEngine) {
  for (const FieldForm& f : kForms) {
    if (f.integer) continue;
    SCOPED_TRACE(f.name);
    int failures = 0;
    for (int j = -3; j <= 10; ++j) {
      const double p = std::pow(10.0, j);
      for (double at : {p, p * (1.0 - 0.5 * std::pow(10.0, -f.sig))}) {
        const uint32_t mid = std::bit_cast<uint32_t>(static_cast<float>(at));
        for (uint32_t b = mid - 8; b <= mid + 8; ++b)
          for (float s : {1.0f, -1.0f}) expect_same(f, s * std::bit_cast<float>(b), 0, failures);
      }
    }
    EXPECT_EQ(failures, 0);
  }
}

TEST(FixedLayout, CompilesTheColumnsOfAFormatText) {
  static constexpr fortran::fixed::Layout L = fortran::fixed::compile("(I3, 2(1X,I4), 1x, 1P, E12.5, 2X, 1pe10.3, 3X)");
  static_assert(L.n == 5 && L.length == 3 + 2 * 5 + 13 + 12);
  static_assert(L.field[1].pre == 1 && L.field[3].pre == 1 && L.field[3].scale == 1 && L.field[4].pre == 2);
  static_assert(L.field[0].scale == 0 && L.field[4].op == 'E' && L.field[4].w == 10 && L.field[4].d == 3);
  char buf[L.length + fortran::fixed::kFieldSlack];
  char* end = fortran::fixed::write_fields<L>(buf, 7, -12, 12345, 1.5f, -0.25f);
  std::string want;
  fortran::Format("(I3,2(1X,I4),1X,1P,E12.5,2X,1PE10.3)")(want, 7, -12, 12345, 1.5f, -0.25f);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(end - buf)), want);
  EXPECT_EQ(want, "  7  -12 ****  1.50000E+00  -2.500E-01");
}

// flowlog's line of a compact budget record, "(I5,3G15.7)", on random values.
TEST(FixedLayout, CompactRecordLineMatchesTheGeneralEngine) {
  static constexpr fortran::fixed::Layout L = fortran::fixed::compile("(I5,3G15.7)");
  const fortran::Format general("(I5,3G15.7)");
  FieldValues gen(99);
  std::string want;
  char buf[L.length + fortran::fixed::kFieldSlack];
  for (int k = 0; k < kMany / 10; ++k) {
    const int32_t itype = gen.integer(5);
    const float a = gen.real(7), b = gen.real(7), c = gen.real(7);
    want.clear();
    general(want, itype, a, b, c);
    char* end = fortran::fixed::write_fields<L>(buf, itype, a, b, c);
    ASSERT_EQ(std::string(buf, static_cast<size_t>(end - buf)), want) << itype << " " << float_bits(a) << " " << float_bits(b) << " " << float_bits(c);
  }
}

}  // namespace
