// The fields of fixed record layouts (the hot output records of both programs): Iw for int32
// values, Ew.d with a scale factor of 0 or 1 and Gw.d for float values, with widths, decimals and
// scale known when the program is compiled. Each writes exactly W characters at p and returns
// p + W; it may store up to kFieldSlack bytes of scratch past them, which whatever follows
// overwrites. The everyday values are written in line; every other value (an integer too wide for
// its field, NaN, an infinity, a subnormal, a rounding the float fast path cannot settle) goes to
// the general engine's routine for the field, so that every field reads exactly as the general
// engine writes it.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/float_digits.h"
#include "common/fortran_digits.h"

namespace fortran::fixed {

inline constexpr size_t kFieldSlack = 32;

// The general engine's fields (out of line: the rare cases).
char* i_field_slow(char* p, int32_t v, int w);
char* e_field_slow(char* p, float v, int w, int d, int scale);
char* g_field_slow(char* p, float v, int w, int d);

namespace detail {

inline constexpr char kBlanks[17] = "                ";
inline constexpr bool kLittle = std::endian::native == std::endian::little;

// n blanks at p, n <= W; W up to 16 as one block.
template <int W>
inline char* blanks(char* p, int n) {
  if constexpr (W <= 16)
    std::memcpy(p, kBlanks, 16);
  else
    std::memset(p, ' ', static_cast<size_t>(n));
  return p + n;
}

// "E-99" to "E+99": the exponent part of an exponent field.
struct ExponentTexts {
  char t[199][4];
};
constexpr ExponentTexts make_exponents() {
  ExponentTexts e{};
  for (int x = -99; x <= 99; ++x) {
    const int ax = x < 0 ? -x : x;
    e.t[x + 99][0] = 'E';
    e.t[x + 99][1] = x < 0 ? '-' : '+';
    e.t[x + 99][2] = static_cast<char>('0' + ax / 10);
    e.t[x + 99][3] = static_cast<char>('0' + ax % 10);
  }
  return e;
}
inline constexpr ExponentTexts kExponentTable = make_exponents();
inline constexpr const char (&kExponents)[199][4] = kExponentTable.t;

// The three digits of 0..999, as four bytes each (the fourth is zero).
struct Digits3 {
  uint32_t t[1000];
};
constexpr Digits3 make_digits3() {
  Digits3 d{};
  for (uint32_t v = 0; v < 1000; ++v)
    d.t[v] = (0x30u + v / 100) | ((0x30u + v / 10 % 10) << 8) | ((0x30u + v % 10) << 16);
  return d;
}
inline constexpr Digits3 kDigits3 = make_digits3();

// The six digits of q < 10^6 as d.ddddd at p (eight bytes stored).
inline void put_digits6_point(uint32_t q, char* p) {
  const uint64_t hi = kDigits3.t[q / 1000], lo = kDigits3.t[q % 1000];
  const uint64_t w = (hi & 0xFF) | (uint64_t{'.'} << 8) | ((hi & 0xFFFF00) << 8) | (lo << 32);
  std::memcpy(p, &w, 8);
}

// The Gw.d bounds of the general engine, in float arithmetic as it computes them: the exponent
// form below `lower` and from 10^d - 0.5 on; in between a value m from b0 on takes
// d - (number of b[i] <= m) decimals. (Its search compares some values with b0 = 0.1 * r_sc, which
// may lie an ulp above `lower`; those few are left to it.)
template <int D>
struct GBounds {
  float exp_d, r_sc, lower, b0;
  float b[D];
};
constexpr float float_power_of_ten(int n) {
  float r = 1;
  for (int k = 0; k < (n >= 0 ? n : -n); ++k) r *= 10;
  return n >= 0 ? r : 1 / r;
}
template <int D>
constexpr GBounds<D> g_bounds() {
  GBounds<D> g{};
  g.exp_d = float_power_of_ten(D);
  g.r_sc = 1 - 0.5f / g.exp_d;
  g.lower = static_cast<float>(0.1 * g.r_sc);
  g.b0 = float_power_of_ten(-1) * g.r_sc;
  for (int i = 1; i <= D; ++i) g.b[i - 1] = float_power_of_ten(i - 1) * g.r_sc;
  return g;
}

// Fw.d of a float (d <= 8, no scale factor), or null when the general engine must write it.
template <int W>
inline char* f_float(char* out, float v, int d) {
  uint64_t q;
  if (!float_digits::scaled(std::fabs(v), d, q)) return nullptr;
  const bool neg = std::signbit(v);
  const int nd = digits::digit_count(q);
  const int len = nd > d ? nd : d;  // digits written, zero-padded to at least the decimals
  const int int_len = len - d;      // digits before the point (0: none)
  const bool int_zero = int_len == 1 && q < digits::kPow10[d];  // only a zero before the point
  int n = neg + 1 + len - (int_zero ? 1 : 0);
  // A zero before the point when there is room for it (required when there are no decimals).
  bool zero = false;
  if (int_len == 0 || int_zero) zero = d == 0 || n + 1 <= W;
  n += zero;
  if (n > W) {
    std::memset(out, '*', W);
    return out + W;
  }
  char* p = blanks<W>(out, W - n);
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  if (len <= 8) {
    // Up to eight digits (every value of a G field of up to eight digits) from one word: both
    // parts copied eight bytes at a time, the bytes past them scratch for what follows.
    char dig[16] = {};
    digits::write_digits8(static_cast<uint32_t>(q), len, dig);
    if (!int_zero) {
      std::memcpy(p, dig, 8);
      p += int_len;
    }
    *p++ = '.';
    std::memcpy(p, dig + int_len, 8);
    return p + d;
  }
  char dig[24];
  digits::write_digits(q, len, dig);
  if (!int_zero) {
    std::memcpy(p, dig, static_cast<size_t>(int_len));
    p += int_len;
  }
  *p++ = '.';
  std::memcpy(p, dig + int_len, static_cast<size_t>(d));
  return p + d;
}

}  // namespace detail

// Iw.
template <int W>
inline char* put_i(char* p, int32_t v) {
  static_assert(W >= 1);
  if constexpr (W <= 8 && detail::kLittle) {
    const bool neg = v < 0;
    const uint32_t u = neg ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    // The digits (and a minus) fit: u < 10^W, or 10^(W-1) with the sign.
    if (u < static_cast<uint32_t>(digits::kPow10[W - 1]) * (neg ? 1u : 10u)) {
      if (u < 1000 && W >= 3) {  // the everyday case: three digits from the table, blanks before
        std::memcpy(p, detail::kBlanks, 16);
        uint32_t c = detail::kDigits3.t[u];
        const int lead = (u < 10) + (u < 100);  // its leading zeros become blanks
        const uint32_t blank = (1u << (8 * lead)) - 1;
        c = (c & ~blank) | (0x20202020u & blank);
        std::memcpy(p + W - 3, &c, 4);
        if (neg) p[W - 4 + lead] = '-';
        return p + W;
      }
      // Eight digits in one word, the first in the lowest byte; its leading zeros become blanks.
      uint64_t c = digits::digits8_word(u);
      const int lead = u == 0 ? 7 : __builtin_ctzll(c) >> 3;
      const uint64_t blank = (uint64_t{1} << (8 * lead)) - 1;
      c = ((c | 0x3030303030303030ull) & ~blank) | (0x2020202020202020ull & blank);
      if (neg) c = (c & ~(uint64_t{0xFF} << (8 * (lead - 1)))) | (uint64_t{'-'} << (8 * (lead - 1)));
      c >>= 8 * (8 - W);  // the last W characters
      std::memcpy(p, &c, 8);
      return p + W;
    }
  }
  return i_field_slow(p, v, W);
}

// Ew.d under a scale factor of 0 (0.ddddE+xx) or 1 (d.ddddE+xx).
template <int W, int D, int Scale>
inline char* put_e(char* p, float v) {
  static_assert(Scale == 0 || Scale == 1);
  constexpr int sig = D + Scale;
  static_assert(sig >= 1 && sig <= 8 && W >= 1);
  const float a = std::fabs(v);
  uint32_t q = 0;
  int x = Scale - 1;  // zero: all digits 0 and exponent 0
  if (a != 0.0f && !float_digits::sig_digits(a, sig, q, x)) return e_field_slow(p, v, W, D, Scale);
  const bool neg = std::signbit(v);
  // The body: [0].ddddE+xx or d.ddddE+xx, right-aligned; a minus before it, the zero of the first
  // form only where there is room.
  constexpr int body = sig + 5;
  constexpr bool zero_always = Scale == 0 && body + 2 <= W;
  int n = neg + body;
  bool zero = zero_always;
  if constexpr (Scale == 0 && !zero_always) {
    zero = n + 1 <= W;
    n += zero;
  } else {
    n += zero;
  }
  if (n > W) {
    std::memset(p, '*', W);
    return p + W;
  }
  char* s = p + W - body;  // the body's first character
  detail::blanks<W>(p, W - body);
  if constexpr (Scale == 0) {
    if (zero) s[-1] = '0';
    if (neg) s[zero ? -2 : -1] = '-';
    s[0] = '.';
    digits::write_digits8(q, sig, s + 1);
  } else {
    if (W > body) s[-1] = neg ? '-' : ' ';
    if constexpr (sig == 6 && detail::kLittle) {
      detail::put_digits6_point(q, s);
    } else {
      digits::write_digits8(q, sig, s + 1);
      s[0] = s[1];
      s[1] = '.';
    }
  }
  std::memcpy(s + sig + 1, detail::kExponents[x + 1 - Scale + 99], 4);  // two digits for every normal float
  return p + W;
}

// Gw.d without a scale factor: F(w-4) and four blanks where the value suits d significant digits,
// Ew.d otherwise, chosen in float arithmetic as the general engine chooses for a float.
template <int W, int D>
inline char* put_g(char* p, float v) {
  static_assert(D >= 1 && D <= 8 && W > 4);
  static constexpr detail::GBounds<D> g = detail::g_bounds<D>();
  const float m = std::fabs(v);
  if (!std::isfinite(m)) return g_field_slow(p, v, W, D);
  if (m > 0 && (m < g.lower || 0.5f >= g.exp_d - m)) return put_e<W, D, 0>(p, v);
  if (m > 0 && m < g.b0) return g_field_slow(p, v, W, D);
  int decimals = D - 1;
  if (m != 0) {
    decimals = D;
    for (int i = 0; i < D; ++i) decimals -= g.b[i] <= m;
  }
  char* e = detail::f_float<W - 4>(p, v, decimals);
  if (e == nullptr) return g_field_slow(p, v, W, D);
  if (p[0] == '*') {
    std::memset(p, '*', W);
    return p + W;
  }
  std::memcpy(e, detail::kBlanks, 4);
  return e + 4;
}

}  // namespace fortran::fixed
