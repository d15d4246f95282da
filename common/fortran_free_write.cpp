// Free-format output values: one blank, then the integer, the text, or the real in the one
// representation used everywhere (shortest round-trip digits; see fortran_format.h).
#include <charconv>
#include <cmath>

#include "common/fortran_format.h"

namespace fortran {

namespace {

inline size_t exponent_digits(char* b, int expo, int ndig) {
  unsigned u = static_cast<unsigned>(expo < 0 ? -expo : expo);
  for (int k = ndig - 1; k >= 0; --k) {
    b[k] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  return static_cast<size_t>(ndig);
}

// Shortest round-trip digits of `a` (as its own type), placed in fixed notation for decimal
// exponents -4 to 6 and in exponent notation d.dddE+xx otherwise; always with a decimal point.
template <class T>
void put_free_real(std::string& out, T v) {
  out.push_back(' ');
  if (std::isnan(v)) {
    out.append("NaN");
    return;
  }
  if (std::signbit(v)) out.push_back('-');
  if (std::isinf(v)) {
    out.append("Infinity");
    return;
  }
  const T a = std::fabs(v);
  if (a == 0) {
    out.append("0.0");
    return;
  }
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, a, std::chars_format::scientific);
  char dig[40];
  int nd = 0;
  const char* p = b;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') dig[nd++] = *p;
  int x = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, x);
  char t[80];
  size_t n = 0;
  if (x >= -4 && x <= 6) {
    if (x >= 0) {
      for (int k = 0; k <= x; ++k) t[n++] = k < nd ? dig[k] : '0';
      t[n++] = '.';
      if (nd > x + 1) {
        for (int k = x + 1; k < nd; ++k) t[n++] = dig[k];
      } else {
        t[n++] = '0';
      }
    } else {
      t[n++] = '0';
      t[n++] = '.';
      for (int k = 0; k < -x - 1; ++k) t[n++] = '0';
      for (int k = 0; k < nd; ++k) t[n++] = dig[k];
    }
  } else {
    t[n++] = dig[0];
    t[n++] = '.';
    if (nd > 1) {
      for (int k = 1; k < nd; ++k) t[n++] = dig[k];
    } else {
      t[n++] = '0';
    }
    t[n++] = 'E';
    t[n++] = x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    n += exponent_digits(t + n, x, ax >= 100 ? 3 : 2);
  }
  out.append(t, n);
}

}  // namespace

void put_free(std::string& out, int64_t v) {
  out.push_back(' ');
  char b[24];
  auto r = std::to_chars(b, b + sizeof b, v);
  out.append(b, static_cast<size_t>(r.ptr - b));
}

void put_free(std::string& out, float v) { put_free_real(out, v); }
void put_free(std::string& out, double v) { put_free_real(out, v); }

void put_free(std::string& out, std::string_view s) {
  out.push_back(' ');
  out.append(s);
}

}  // namespace fortran
