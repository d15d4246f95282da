// The output field routines with every option the format walk needs (private to common/):
// minimum digits of Iw.m, exponent digits of Ew.dEe, the exponent letter, and the SP sign.
// The raw forms write at p and return the end; a field of width w > 0 takes exactly w
// characters, w == 0 (I0, F0.d) what the value needs, at most kMaxFreeWidth. A raw writer may
// store up to kRawSlack bytes of scratch past the end it returns (writing short runs as fixed-size
// blocks is much faster), so callers reserve that much more.
#pragma once

#include <cstddef>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/fortran_digits.h"

namespace fortran {

inline constexpr size_t kMaxFreeWidth = kDigitBuffer + 16;
inline constexpr size_t kRawSlack = 32;

// Room a raw writer needs for a field of width w (w <= 0: I0, F0.d); m is the minimum digits of
// an I field (m < 0: none), which I0.m writes however many there are.
inline size_t field_room(int w, int m = -1) {
  if (w > 0) return static_cast<size_t>(w);
  const size_t digits = m > 0 ? static_cast<size_t>(m) + 1 : 0;  // with a sign
  return digits > kMaxFreeWidth ? digits : kMaxFreeWidth;
}

char* stars_raw(char* p, int w);
inline char* i_raw(char* p, int64_t v, int w, int m, bool plus);  // m < 0: no minimum
char* f_raw(char* p, double v, int w, int d, int scale, bool plus);
inline char* e_raw(char* p, double v, int w, int d, int scale, int e, char letter, bool plus);
// `single`: v is a float, and the choice between the fixed and the exponent form is made in float
// arithmetic, as for a REAL*4 value.
char* g_raw(char* p, double v, bool single, int w, int d, int scale, int e, bool plus);
char* a_raw(char* p, std::string_view s, int w);  // w > 0

// The quick cases of i_raw and e_raw are written in line where the format walk calls them;
// every other case goes to these.
[[gnu::noinline]] char* i_general(char* p, int64_t v, int w, int m, bool plus);
[[gnu::noinline]] char* e_general(char* p, double v, int w, int d, int scale, int e, char letter, bool plus);

inline constexpr char kFieldBlanks[17] = "                ";

// n blanks; short runs as one 16-byte block (the slack past the field takes the excess).
inline char* field_blanks(char* p, size_t n) {
  if (n <= 16)
    std::memcpy(p, kFieldBlanks, 16);
  else
    std::memset(p, ' ', n);
  return p + n;
}

inline char* i_raw(char* p, int64_t v, int w, int m, bool plus) {
  // The everyday case: no minimum digits, a width of up to 16 that the value fits; the digits go
  // in from the right end of the field.
  if (m < 0 && w > 0 && w <= 16) {
    const bool neg = v < 0;
    uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const int room = w - ((neg || plus) ? 1 : 0);  // columns for the digits
    if (room >= 1 && u < digits::kPow10[room]) {  // (a zero still takes a column)
      std::memcpy(p, kFieldBlanks, 16);
      char* q = p + w;
      while (u >= 100) {
        const unsigned r = static_cast<unsigned>(u % 100);
        u /= 100;
        *--q = digits::kDigitPairs[2 * r + 1];
        *--q = digits::kDigitPairs[2 * r];
      }
      if (u >= 10) {
        *--q = digits::kDigitPairs[2 * u + 1];
        *--q = digits::kDigitPairs[2 * u];
      } else {
        *--q = static_cast<char>('0' + u);
      }
      if (neg)
        *--q = '-';
      else if (plus)
        *--q = '+';
      return p + w;
    }
  }
  return i_general(p, v, w, m, plus);
}

// The everyday exponent field goes straight through: a normal value, scale factor 0 or 1, a
// two-digit exponent, digits in double arithmetic away from a rounding half or else in 64-bit
// integers. Everything else: e_general.
inline char* e_raw(char* out, double v, int w, int d, int scale, int e, char letter, bool plus) {
  uint64_t q = 0;
  int x = 0;
  const int sig = d + scale;
  if (e == 0 && (scale == 0 || scale == 1) && w > 0 && d > 0 &&
      (digits::sig_digits_double(std::fabs(v), sig, q, x) || digits::sig_digits_u64(std::fabs(v), sig, q, x))) {
    const int expo = x + 1 - scale;
    if (expo >= -99 && expo <= 99) {
      const bool neg = std::signbit(v);
      // scale 0: [-][0].ddddE+xx (the zero only when there is room); scale 1: [-]d.ddddE+xx
      size_t n = static_cast<size_t>((neg || plus) + 1 + sig + 4);
      const bool zero = scale == 0 && n + 1 <= static_cast<size_t>(w);
      n += zero;
      if (n > static_cast<size_t>(w)) return stars_raw(out, w);
      char* p = field_blanks(out, static_cast<size_t>(w) - n);
      if (neg)
        *p++ = '-';
      else if (plus)
        *p++ = '+';
      // Up to eight digits in one word (its spare bytes are overwritten by the exponent).
      if (scale == 0) {
        if (zero) *p++ = '0';
        *p++ = '.';
        if (sig <= 8)
          digits::write_digits8(static_cast<uint32_t>(q), sig, p);
        else
          digits::write_digits(q, sig, p);
        p += sig;
      } else {
        if (sig <= 8)
          digits::write_digits8(static_cast<uint32_t>(q), sig, p + 1);
        else
          digits::write_digits(q, sig, p + 1);
        p[0] = p[1];
        p[1] = '.';
        p += sig + 1;
      }
      const unsigned ax = static_cast<unsigned>(expo < 0 ? -expo : expo);
      p[0] = letter;
      p[1] = expo < 0 ? '-' : '+';
      p[2] = digits::kDigitPairs[2 * ax];
      p[3] = digits::kDigitPairs[2 * ax + 1];
      return p + 4;
    }
  }
  return e_general(out, v, w, d, scale, e, letter, plus);
}

// The same, appended to a string.
void put_i_field(std::string& out, int64_t v, int w, int m, bool plus);
void put_f_field(std::string& out, double v, int w, int d, int scale, bool plus);
void put_e_field(std::string& out, double v, int w, int d, int scale, int e, char letter, bool plus);
void put_g_field(std::string& out, double v, bool single, int w, int d, int scale, int e, bool plus);

}  // namespace fortran
