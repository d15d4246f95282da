// Decimal digits of a binary value for the output fields (private to common/), rounded to
// nearest with ties to even on the exact binary value: double arithmetic where its error provably
// cannot change the rounding, exact 64- or 128-bit integer arithmetic where it fits (every float
// and most doubles in everyday ranges), std::to_chars otherwise.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fortran {

// Largest number of decimals the fixed form handles (a double has at most 309 integer digits).
inline constexpr int kMaxDecimals = 700;
// Room a digit buffer needs for fixed_digits.
inline constexpr int kDigitBuffer = kMaxDecimals + 320;

// a >= 0 finite, 0 <= p <= kMaxDecimals: the digits of a rounded to p decimals, at least p + 1 of
// them (leading zeros added), written to dig; returns their count n (the point goes after n - p).
int fixed_digits(double a, int p, char* dig);

// a > 0 finite, 1 <= sig <= kMaxDecimals: the sig digits of a rounded to sig significant digits;
// returns the decimal exponent x of the result (a ~ d.ddd * 10^x).
int sig_digits(double a, int sig, char* dig);

namespace digits {

inline constexpr uint64_t kPow10[20] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull,
                                       10000000000000000000ull};

// Bits of 10^p (p <= 19).
inline constexpr int kPow10Bits[20] = {1, 4, 7, 10, 14, 17, 20, 24, 27, 30, 34, 37, 40, 44, 47, 50, 54, 57, 60, 64};

// Powers of ten as doubles, 10^-22 to 10^22 (each correctly rounded), for the exponent estimate.
inline constexpr double kPow10Double[45] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,  1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21, 1e22};

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The n decimal digits of v (v < 10^n), two at a time from the right.
inline void write_digits(uint64_t v, int n, char* dig) {
  char* p = dig + n;
  if (v <= UINT32_MAX) {  // 32-bit steps are cheaper
    uint32_t u = static_cast<uint32_t>(v);
    while (u >= 100) {
      const uint32_t r = u % 100;
      u /= 100;
      *--p = kDigitPairs[2 * r + 1];
      *--p = kDigitPairs[2 * r];
    }
    if (u >= 10) {
      *--p = kDigitPairs[2 * u + 1];
      *--p = kDigitPairs[2 * u];
    } else {
      *--p = static_cast<char>('0' + u);
    }
    while (p > dig) *--p = '0';
    return;
  }
  while (v >= 100) {
    const unsigned r = static_cast<unsigned>(v % 100);
    v /= 100;
    *--p = kDigitPairs[2 * r + 1];
    *--p = kDigitPairs[2 * r];
  }
  if (v >= 10) {
    *--p = kDigitPairs[2 * v + 1];
    *--p = kDigitPairs[2 * v];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  while (p > dig) *--p = '0';
}

// The eight decimal digits of v < 10^8 as eight characters in one word, the first digit in the
// lowest byte (the order in memory), each a value 0..9 (add 0x30 for the characters). Both halves
// of v, then the four pairs, then the eight digits are split at once in lanes of one word.
inline uint64_t digits8_word(uint32_t v) {
  const uint64_t hi = v / 10000, lo = v % 10000;
  uint64_t x = hi | (lo << 32);                               // lanes of 32 bits, each < 10^4
  uint64_t h = ((x * 5243) >> 19) & 0x0000007F0000007Full;     // x / 100, exact for x < 43699
  x = h | ((x - h * 100) << 16);                               // lanes of 16 bits, each < 100
  h = ((x * 103) >> 10) & 0x000F000F000F000Full;               // x / 10, exact for x < 179
  return h | ((x - h * 10) << 8);                              // lanes of 8 bits, each < 10
}

// The n digits of v < 10^n (1 <= n <= 8) at dig, as write_digits writes them; stores eight
// bytes from dig (the ones past the n digits are scratch for the caller to overwrite).
inline void write_digits8(uint32_t v, int n, char* dig) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t w = (digits8_word(v) + 0x3030303030303030ull) >> (8 * (8 - n));
    std::memcpy(dig, &w, 8);
  } else {
    write_digits(v, n, dig);
  }
}

// The quick case of sig_digits: a > 0 normal, 1 <= sig <= 18, and a * 10^p with its rounding
// shift within 64 bits (every float of everyday magnitude). q gets the sig digits as an integer
// (10^(sig-1) <= q < 10^sig), x the decimal exponent. False: use sig_digits.
inline bool sig_digits_u64(double a, int sig, uint64_t& q, int& x) {
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0 || sig < 1 || sig > 18) return false;
  uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  int e = biased - 1075;
  const int tz = __builtin_ctzll(m);
  m >>= tz;
  e += tz;
  if (e <= -64) return false;
  const int mbits = 64 - __builtin_clzll(m);
  // floor(log10(2^e2)) never exceeds the decimal exponent; one step up at the next power of ten.
  const int e2 = biased - 1023;
  int k = e2 >= 0 ? (e2 * 78913) >> 18 : -((-e2 * 78913 + 262143) >> 18);
  if (k + 1 >= -22 && k + 1 <= 22 && a >= kPow10Double[k + 1 + 22]) ++k;
  const int b = e < 0 ? -e : 0;
  const uint64_t half = b > 0 ? uint64_t{1} << (b - 1) : 0;
  for (int iter = 0; iter < 2; ++iter) {
    const int p = sig - 1 - k;
    if (p < 0 || p > 19 || mbits + kPow10Bits[p] + (e > 0 ? e : 0) > 64) return false;
    uint64_t r;
    if (e >= 0) {  // an integer: exact
      r = (m * kPow10[p]) << e;
    } else {
      const uint64_t n = m * kPow10[p];
      r = n >> b;
      const uint64_t rem = n - (r << b);
      if (rem > half || (rem == half && (r & 1))) ++r;
    }
    if (r >= kPow10[sig]) {  // rounded up to the next power of ten, or k was one low
      ++k;
      continue;
    }
    if (r < kPow10[sig - 1]) return false;
    q = r;
    x = k;
    return true;
  }
  return false;
}

// q = a * 10^p rounded to an integer (ties to even), for finite a >= 0 and 0 <= p <= 19, when the
// computation fits in 64 bits. False: use fixed_digits.
inline bool scaled_u64(double a, int p, uint64_t& q) {
  if (a == 0.0) {
    q = 0;
    return true;
  }
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0 || p < 0 || p > 19) return false;
  uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  int e = biased - 1075;
  const int tz = __builtin_ctzll(m);
  m >>= tz;
  e += tz;
  const int mbits = 64 - __builtin_clzll(m);
  if (mbits + kPow10Bits[p] + (e > 0 ? e : 0) > 64) return false;
  if (e >= 0) {
    q = (m * kPow10[p]) << e;
    return true;
  }
  if (e <= -64) return false;
  const int b = -e;
  const uint64_t n = m * kPow10[p];
  uint64_t r = n >> b;
  const uint64_t rem = n - (r << b);
  const uint64_t half = uint64_t{1} << (b - 1);
  if (rem > half || (rem == half && (r & 1))) ++r;
  q = r;
  return true;
}

// q = a * 10^p rounded to an integer (ties to even), in double arithmetic. The product is formed
// with at most four roundings (a factor 10^-n that is not exact, and the steps beyond 10^+-22), so
// it lies within a relative 2^-50.9 of the exact one; the rounding is taken only when the computed
// value is farther than y * 2^-49 from the half between two integers, where the exact value must
// round the same way. Ties and everything near them return false (use the exact paths), as do
// |p| > 44, results from 2^48 up and values below 2^-823 (where an intermediate could lose bits).
inline bool scaled_double(double a, int p, uint64_t& q) {
  if (!(a >= 0x1p-823)) return false;  // also zero and NaN
  double y;
  if (p >= -22 && p <= 22) {
    y = a * kPow10Double[p + 22];
  } else if (p > 22 && p <= 44) {
    y = (a * 1e22) * kPow10Double[p];
  } else if (p < -22 && p >= -44) {
    y = (a * 1e-22) * kPow10Double[p + 44];
  } else {
    return false;
  }
  if (!(y < 0x1p48)) return false;  // also infinity
  const int64_t t = static_cast<int64_t>(y);  // floor: 0 <= y < 2^48
  const double f = y - static_cast<double>(t);  // exact
  if (!(std::fabs(f - 0.5) > y * 0x1p-49)) return false;
  q = static_cast<uint64_t>(t) + (f > 0.5 ? 1 : 0);
  return true;
}

// sig_digits in double arithmetic for 1 <= sig <= 14 (see scaled_double); false: use the exact
// paths. The decimal exponent starts from an estimate that never exceeds it and only moves up, so
// the result is the one with the smallest exponent, as in sig_digits.
inline bool sig_digits_double(double a, int sig, uint64_t& q, int& x) {
  if (!(a >= 0x1p-823) || sig < 1 || sig > 14) return false;
  const int e2 = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52) - 1023;
  int k = (e2 * 78913) >> 18;  // floor(e2 * log10(2)), the shift rounding down for e2 < 0
  if (k < -23 || k > 21) return false;  // beyond 10^+-22: the exact paths
  // One step up when a reaches the next power of ten, without a branch (its outcome follows the
  // mantissa, which no predictor can guess).
  k += a >= kPow10Double[k + 1 + 22];
  for (int iter = 0; iter < 2; ++iter) {
    uint64_t r;
    if (!scaled_double(a, sig - 1 - k, r)) return false;
    if (r >= kPow10[sig]) {  // rounded up to the next power of ten, or k was one low
      ++k;
      continue;
    }
    if (r < kPow10[sig - 1]) return false;
    q = r;
    x = k;
    return true;
  }
  return false;
}

// Number of decimal digits of v (at least 1).
inline int digit_count(uint64_t v) {
  int n = 1;
  while (n < 20 && v >= kPow10[n]) ++n;
  return n;
}

}  // namespace digits

}  // namespace fortran
