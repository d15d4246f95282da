// text_digits, which rounds a binary file's reals for pictures, against the text forms' own
// formatter and reader (E12.5 after 1P, read back): the same float, bit for bit, for floats of
// every exponent, for values on and near the ties that the exact value decides, and for values
// outside the quick path's range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "common/fortran_format.h"
#include "gwview/records.h"

namespace {

float as_text_writes_it(float v) {
  std::string f;
  fortran::put_e(f, v, 12, 5, 1);
  float r = v;
  EXPECT_TRUE(fortran::parse_real_field(f, 5, r)) << f;
  return r;
}

uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

TEST(GwviewTextDigits, SameFloatAsTheTextFormsFormatterAndReader) {
  std::vector<float> values = {0.0f,     -0.0f,      1.0f,       10.0f,     100000.5f, 100001.5f, 1234565.0f,
                               -1234565.0f, 2.5f,    0.1234565f, 999999.5f, 9999995.0f, 99999.95f, 1.0e29f,
                               -1.0e29f, 1.0e30f,    3.4e38f,    1.17549435e-38f, 1.0e-15f, 1.0e27f, 2610.0f};
  std::mt19937 gen(15);
  std::uniform_int_distribution<uint32_t> any;
  while (values.size() < 600000) {
    const uint32_t b = any(gen);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  // Halves, quarters and thousandths: many ties of the seventh digit among them.
  for (int k = -300000; k < 300000; k += 3) {
    values.push_back(static_cast<float>(k) * 0.5f + 100000.0f);
    values.push_back(static_cast<float>(k) * 0.25f);
    values.push_back(static_cast<float>(k) * 0.001f);
  }
  std::uniform_real_distribution<float> coordinate(0.0f, 3000.0f);
  for (int k = 0; k < 200000; ++k) values.push_back(coordinate(gen));
  int differ = 0;
  for (float v : values) {
    const float want = as_text_writes_it(v), got = gwview::text_digits(v);
    if (bits(want) != bits(got) && differ++ < 10) ADD_FAILURE() << v << ": " << got << ", the text form " << want;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(std::isnan(gwview::text_digits(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(gwview::text_digits(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

}  // namespace
