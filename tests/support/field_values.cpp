// The value generator of the field-writer comparisons (splitmix64 underneath).
#include "tests/support/field_values.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace testsupport {

namespace {

// The float `steps` representable values away from v (same sign), staying finite.
float nudge(float v, int steps) {
  const uint32_t b = std::bit_cast<uint32_t>(v);
  const uint32_t mag = b & 0x7FFFFFFFu;
  const int64_t moved = static_cast<int64_t>(mag) + steps;
  if (moved < 0 || moved >= 0x7F800000) return v;
  return std::bit_cast<float>((b & 0x80000000u) | static_cast<uint32_t>(moved));
}

// 10^j, j = -45..45, as doubles (std::pow is too slow for millions of values).
struct Powers {
  double p[91];
  Powers() {
    for (int j = -45; j <= 45; ++j) p[j + 45] = std::pow(10.0, j);
  }
  double operator()(int j) const { return p[j < -45 ? 0 : j > 45 ? 90 : j + 45]; }
};
const Powers kTen;

}  // namespace

std::string float_bits(float v) {
  char b[12];
  std::snprintf(b, sizeof b, "%08X", std::bit_cast<uint32_t>(v));
  return b;
}

uint64_t FieldValues::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float FieldValues::real(int sig) {
  const uint64_t r = next();
  const float sign = (r >> 63) ? -1.0f : 1.0f;
  const int steps = static_cast<int>((r >> 40) % 7) - 3;
  const double u = static_cast<double>(r >> 11) * 0x1p-53;  // [0, 1)
  const int decade = static_cast<int>((r >> 32) % 80) - 40;
  const double n = std::floor(kTen(sig - 1) * (1.0 + 9.0 * u));  // sig digits
  const double mantissa = 1.0 + 9.0 * u;                           // [1, 10)
  switch (r % 16) {
    case 0:
    case 1:
    case 2:  // everyday magnitudes
      return sign * static_cast<float>(mantissa * kTen(decade % 16 - 6));
    case 3:
    case 4:  // any bits at all
      return std::bit_cast<float>(static_cast<uint32_t>(r >> 16));
    case 5:
    case 6:
    case 7:  // next to a rounding half of the field's last digit
      return sign * nudge(static_cast<float>((n + 0.5) * kTen(decade - sig + 1)), steps);
    case 8:
    case 9: {  // next to a decade bound: 10^x, and 10^x less half a unit of the last digit
      const double p = kTen(decade);
      const double at = (r >> 20) & 1 ? p : p * (1.0 - 0.5 * kTen(-sig));
      return sign * nudge(static_cast<float>(at), steps);
    }
    case 10: {  // exact ties where a float holds one: (2n+1)/2 times a small power of ten
      const int s = static_cast<int>((r >> 24) % 5) - 2;
      return sign * static_cast<float>((n + 0.5) * kTen(s));
    }
    case 11: {  // the extremes
      constexpr float kSpecial[] = {0.0f,
                                    std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::min(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::bit_cast<float>(0x007FFFFFu),
                                    1.0f,
                                    0.1f,
                                    1.0e-10f,
                                    1.0e10f,
                                    99999.95f};
      return sign * nudge(kSpecial[(r >> 8) % std::size(kSpecial)], (r >> 12) & 1 ? steps : 0);
    }
    case 12:  // small integers
      return sign * static_cast<float>((r >> 8) % 2000);
    default:  // the magnitudes of a model: coordinates, local z, elevations, times
      return sign * static_cast<float>(mantissa * kTen(decade % 13 - 3)) * ((r >> 30) & 1 ? 1.0f : 0.37f);
  }
}

int32_t FieldValues::integer(int w) {
  const uint64_t r = next();
  const int64_t lim = w >= 10 ? int64_t{1} << 40 : static_cast<int64_t>(kTen(w));  // 10^w
  const int64_t neg_lim = lim / 10;  // 10^(w-1): room for the digits beside a minus
  auto clamp = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  switch (r % 8) {
    case 0:
      return static_cast<int32_t>((r >> 8) % 100);
    case 1:
    case 2:
      return clamp(static_cast<int64_t>((r >> 8) % static_cast<uint64_t>(lim > INT32_MAX ? INT32_MAX : lim)));
    case 3:
      return clamp(-static_cast<int64_t>((r >> 8) % static_cast<uint64_t>(neg_lim > INT32_MAX ? INT32_MAX : neg_lim)));
    case 4: {  // at and beyond the limits of the field
      const int64_t edges[] = {lim - 1, lim, lim + 1, -(neg_lim - 1), -neg_lim, -neg_lim - 1, 0, -1};
      return clamp(edges[(r >> 8) % 8]);
    }
    case 5:
      return (r >> 8) & 1 ? INT32_MAX : INT32_MIN;
    default:
      return static_cast<int32_t>(r >> 16);
  }
}

}  // namespace testsupport
