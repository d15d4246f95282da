// Correctly rounded decimal digits for the output fields. The value a = m * 2^e is scaled by a
// power of ten and rounded (ties to even) in exact unsigned 128-bit arithmetic; values or scales
// that do not fit there go to std::to_chars with a precision, which is exact too, only slower.
#include "common/fortran_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fortran {

namespace {

using u128 = unsigned __int128;

constexpr int kPow10Max = 38;

constexpr std::array<u128, kPow10Max + 1> make_pow10() {
  std::array<u128, kPow10Max + 1> t{};
  u128 v = 1;
  for (int k = 0; k <= kPow10Max; ++k) {
    t[static_cast<size_t>(k)] = v;
    v *= 10;
  }
  return t;
}
constexpr std::array<u128, kPow10Max + 1> kPow10 = make_pow10();

using digits::kPow10Bits;
using digits::kPow10Double;
using digits::write_digits;

inline int bit_length(u128 v) {
  const uint64_t hi = static_cast<uint64_t>(v >> 64);
  if (hi) return 128 - __builtin_clzll(hi);
  const uint64_t lo = static_cast<uint64_t>(v);
  return lo ? 64 - __builtin_clzll(lo) : 0;
}

// q = a * 10^p rounded to an integer (ties to even), for finite a > 0. False when the exact
// intermediate values do not fit in 127 bits.
bool scaled_round(double a, int p, u128& q) {
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;  // subnormal
  } else {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }
  const int tz = __builtin_ctzll(m);
  m >>= tz;
  e += tz;
  const int mbits = 64 - __builtin_clzll(m);
  // Every float and short doubles: the whole computation fits in 64 bits.
  if (p >= 0 && p <= 19 && e < 0 && e > -64 && mbits + kPow10Bits[p] <= 64) {
    const uint64_t n = m * static_cast<uint64_t>(kPow10[static_cast<size_t>(p)]);
    const int b = -e;
    uint64_t r = n >> b;
    const uint64_t rem = n - (r << b);
    const uint64_t half = uint64_t{1} << (b - 1);
    if (rem > half || (rem == half && (r & 1))) ++r;
    q = r;
    return true;
  }
  if (p >= 0) {
    if (p > kPow10Max) return false;
    const int nbits = mbits + bit_length(kPow10[static_cast<size_t>(p)]);
    if (nbits > 127) return false;
    const u128 n = static_cast<u128>(m) * kPow10[static_cast<size_t>(p)];
    if (e >= 0) {
      if (nbits + e > 127) return false;
      q = n << e;
      return true;
    }
    const int b = -e;
    if (b > 127) {  // n < 2^127 <= 2^(b-1): below one half
      q = 0;
      return true;
    }
    u128 r = n >> b;
    const u128 rem = n - (r << b);
    const u128 half = static_cast<u128>(1) << (b - 1);
    if (rem > half || (rem == half && (r & 1))) ++r;
    q = r;
    return true;
  }
  const int c = -p;
  if (c > kPow10Max) return false;
  u128 den = kPow10[static_cast<size_t>(c)];
  u128 n = m;
  if (e >= 0) {
    if (mbits + e > 127) return false;
    n <<= e;
  } else {
    if (bit_length(den) + (-e) > 126) return false;
    den <<= -e;
  }
  u128 r = n / den;
  const u128 rem2 = (n - r * den) * 2;
  if (rem2 > den || (rem2 == den && (r & 1))) ++r;
  q = r;
  return true;
}

using digits::digit_count;

// Decimal digits of q; returns their count.
int u128_digits(u128 q, char* dig) {
  if (q <= UINT64_MAX) {
    const uint64_t v = static_cast<uint64_t>(q);
    const int n = digit_count(v);
    write_digits(v, n, dig);
    return n;
  }
  const u128 base = kPow10[19];
  const uint64_t hi = static_cast<uint64_t>(q / base);
  const uint64_t lo = static_cast<uint64_t>(q % base);
  const int n = digit_count(hi);
  write_digits(hi, n, dig);
  write_digits(lo, 19, dig + n);
  return n + 19;
}

}  // namespace

int fixed_digits(double a, int p, char* dig) {
  int n = 0;
  u128 q = 0;
  if (a == 0.0) {
    n = 0;
  } else if (scaled_round(a, p, q)) {
    n = q == 0 ? 0 : u128_digits(q, dig);
  } else {
    char b[kDigitBuffer + 8];
    auto r = std::to_chars(b, b + sizeof b, a, std::chars_format::fixed, p);
    for (const char* c = b; c < r.ptr; ++c)
      if (*c != '.') dig[n++] = *c;
  }
  if (n < p + 1) {  // leading zeros up to one integer digit
    const int pad = p + 1 - n;
    std::memmove(dig + pad, dig, static_cast<size_t>(n));
    std::memset(dig, '0', static_cast<size_t>(pad));
    n = p + 1;
  }
  return n;
}

int sig_digits(double a, int sig, char* dig) {
  if (sig <= 18) {
    // floor(log10(2^ilogb)) never exceeds the true decimal exponent; at most one step up.
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    const int e2 = biased != 0 ? biased - 1023
                               : -1011 - __builtin_clzll(bits & ((uint64_t{1} << 52) - 1));
    int k = e2 >= 0 ? (e2 * 78913) >> 18 : -((-e2 * 78913 + 262143) >> 18);
    // One step up when a reaches the next power of ten (an estimate; the loop below corrects it).
    if (k + 1 >= -22 && k + 1 <= 22 && a >= kPow10Double[k + 1 + 22]) ++k;
    uint64_t q64 = 0;
    int x64 = 0;
    if (digits::sig_digits_u64(a, sig, q64, x64)) {
      write_digits(q64, sig, dig);
      return x64;
    }
    for (int iter = 0; iter < 4; ++iter) {
      u128 q = 0;
      if (!scaled_round(a, sig - 1 - k, q)) break;
      if (q >= kPow10[static_cast<size_t>(sig)]) {
        ++k;
        continue;
      }
      if (q < kPow10[static_cast<size_t>(sig - 1)]) {
        --k;
        continue;
      }
      write_digits(static_cast<uint64_t>(q), sig, dig);
      return k;
    }
  }
  char b[kMaxDecimals + 40];
  auto r = std::to_chars(b, b + sizeof b, a, std::chars_format::scientific, sig - 1);
  const char* p = b;
  int n = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') dig[n++] = *p;
  int x = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, x);
  return x;
}

}  // namespace fortran
