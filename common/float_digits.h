// Decimal digits of a float for the fields of fixed record layouts, rounded to nearest with ties to
// even on the exact binary value, as the general format engine rounds them. One double product
// gives them: exact when the power of ten is 10^0..10^12 (a float's 24-bit mantissa times 5^12
// stays below 2^53), otherwise within a relative 2^-52 of the exact product and taken only away
// from a rounding half; adding 2^52 rounds it to an integer, ties to even, in one step. Whatever
// is not settled here (a half the inexact product cannot see, |p| > 22, subnormals, infinities
// and NaN) returns false and goes to the general engine.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/fortran_digits.h"

namespace fortran::float_digits {

// 10^j as the nearest double, j = -38..39: the decade bounds of every normal float.
inline constexpr double kDecade[78] = {
    1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26,
    1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13,
    1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,
    1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,
    1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39};

// For each biased exponent of a float: the decimal exponent k of the binade's lowest value and
// the bits of the first float of the binade that reaches 10^(k+1) (none: all ones), so that
// floor(log10(a)) = k + (bits >= next) for a positive normal float with those bits.
struct Binade {
  int32_t k;
  uint32_t next;
};
constexpr auto make_binades() {
  struct {
    Binade b[256];
  } t{};
  for (int e = 1; e < 255; ++e) {
    const int k = ((e - 127) * 78913) >> 18;  // floor((e - 127) * log10(2)); the shift floors
    const double bound = kDecade[k + 1 + 38];
    float f = static_cast<float>(bound);
    if (static_cast<double>(f) < bound) f = std::bit_cast<float>(std::bit_cast<uint32_t>(f) + 1);
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    t.b[e] = {k, (bits >> 23) == static_cast<uint32_t>(e) ? bits : UINT32_MAX};
  }
  return t;
}
inline constexpr auto kBinades = make_binades();

inline constexpr double kRound = 0x1p52;  // y + 2^52 holds round(y) in its low 52 bits

// q = a * 10^p rounded to an integer, ties to even, for a finite float a >= 0 and a result below
// 2^51. False when the double product cannot tell the rounding (or |p| > 22).
inline bool scaled(float a, int p, uint64_t& q) {
  if (p < -22 || p > 22) return false;
  const double y = static_cast<double>(a) * digits::kPow10Double[p + 22];
  if (!(y < 0x1p51)) return false;
  const double r = y + kRound;  // rounded to an integer, ties to even
  // Beyond 10^0..10^12 y is within a relative 2^-52 of the exact product: a fraction farther than
  // that from one half rounds the way the exact one does.
  if (!(p >= 0 && p <= 12) && !(0.5 - std::fabs(y - (r - kRound)) > y * 0x1p-50)) return false;
  q = std::bit_cast<uint64_t>(r) & ((uint64_t{1} << 52) - 1);
  return true;
}

// The sig significant digits (1 <= sig <= 9) of a normal float a > 0: q with
// 10^(sig-1) <= q < 10^sig and the decimal exponent x (a ~ q * 10^(x-sig+1)). False: use the
// general engine.
inline bool sig_digits(float a, int sig, uint32_t& q, int& x) {
  const uint32_t bits = std::bit_cast<uint32_t>(a);
  const Binade& b = kBinades.b[bits >> 23];
  if (b.next == 0) return false;  // zero or subnormal (sign bit clear), infinity, NaN
  int k = b.k + (bits >= b.next);
  uint64_t r;
  if (!scaled(a, sig - 1 - k, r)) return false;
  if (r == digits::kPow10[sig]) {  // rounded up into the next decade: 10^(sig-1) there
    r = digits::kPow10[sig - 1];
    ++k;
  }
  if (r < digits::kPow10[sig - 1] || r >= digits::kPow10[sig]) return false;
  q = static_cast<uint32_t>(r);
  x = k;
  return true;
}

}  // namespace fortran::float_digits
