// Numeric input fields: integers and reals as Fortran's I and F editing read them, with blank
// handling (BN / BZ), implied decimals and exponent forms. Reals go straight from the decimal
// text to the nearest float (std::from_chars), never through double.
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/fortran_format.h"
#include "common/fortran_numbers.h"

namespace fortran {

namespace {

// Significant digits kept; anything beyond is folded into one sticky digit. A float's decimal
// halfway points have at most 112 significant digits, so rounding stays exact.
constexpr int kKeepDigits = 160;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool read_int_chars(const char* p, size_t n, bool bz, int32_t& v) {
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  if (i == n) {
    v = 0;
    return true;
  }
  bool neg = false;
  if (p[i] == '+' || p[i] == '-') {
    neg = p[i] == '-';
    ++i;
  }
  const int64_t limit = neg ? 2147483648LL : 2147483647LL;
  int64_t acc = 0;
  int digits = 0;
  for (; i < n; ++i) {
    char c = p[i];
    if (c == ' ') {
      if (!bz) continue;
      c = '0';
    }
    if (!is_digit(c)) return false;
    acc = acc * 10 + (c - '0');
    if (acc > limit) return false;
    ++digits;
  }
  if (digits == 0) return false;  // a sign alone
  v = static_cast<int32_t>(neg ? -acc : acc);
  return true;
}

bool read_real_chars(const char* p, size_t n, int d, int scale, bool bz, float& v) {
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  if (i == n) {
    v = 0.0f;
    return true;
  }
  bool neg = false;
  if (p[i] == '+' || p[i] == '-') {
    neg = p[i] == '-';
    ++i;
  }
  // Mantissa: significant digits (leading zeros dropped) and the position of the point.
  char dig[kKeepDigits + 2];
  int nd = 0;
  bool sticky = false;
  bool any_digit = false;
  bool point = false;
  int64_t int_digits = 0;     // significant digits before the point
  int64_t lead_zero_frac = 0; // zeros after the point before the first significant digit
  for (; i < n; ++i) {
    char c = p[i];
    if (c == ' ') {
      if (!bz) continue;
      c = '0';
    }
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (!is_digit(c)) break;
    any_digit = true;
    if (nd == 0 && c == '0') {
      if (point) ++lead_zero_frac;
      continue;
    }
    if (nd < kKeepDigits)
      dig[nd++] = c;
    else if (c != '0')
      sticky = true;
    if (!point) ++int_digits;
  }
  // Exponent: a letter with an optional sign, or a sign alone.
  bool has_exp = false;
  bool sign_exp = false;  // exponent written as a sign alone (1.0+05)
  int64_t expo = 0;
  if (i < n) {
    char c = p[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      ++i;
      while (i < n && p[i] == ' ' && !bz) ++i;
      if (i < n && (p[i] == '+' || p[i] == '-')) c = p[i++];
    } else if (c != '+' && c != '-') {
      return false;
    } else {
      sign_exp = true;
      ++i;
    }
    has_exp = true;
    const bool eneg = c == '-';
    int edigits = 0;
    for (; i < n; ++i) {
      char e = p[i];
      if (e == ' ') {
        if (!bz) continue;
        e = '0';
      }
      if (!is_digit(e)) return false;
      if (expo < 100000) expo = expo * 10 + (e - '0');
      ++edigits;
    }
    if (edigits == 0) return false;
    if (eneg) expo = -expo;
  }
  if (!any_digit && sign_exp) return false;  // such as "--1"
  if (!any_digit) {  // a sign, a point or an exponent alone reads as zero, as gfortran reads it
    v = neg && point ? -0.0f : 0.0f;
    return true;
  }
  if (nd == 0) {
    v = neg ? -0.0f : 0.0f;
    return true;
  }
  // value = 0.dig * 10^x
  int64_t x = point ? int_digits - lead_zero_frac : int_digits - d;
  x += expo;
  if (!has_exp) x -= scale;
  if (x > 40) return false;
  if (x < -50) {
    v = neg ? -0.0f : 0.0f;
    return true;
  }
  char text[kKeepDigits + 24];
  size_t t = 0;
  text[t++] = '.';
  std::memcpy(text + t, dig, static_cast<size_t>(nd));
  t += static_cast<size_t>(nd);
  if (sticky) text[t++] = '1';
  text[t++] = 'e';
  auto er = std::to_chars(text + t, text + sizeof text, x);
  t = static_cast<size_t>(er.ptr - text);
  float f = 0.0f;
  auto r = std::from_chars(text, text + t, f);
  if (r.ec == std::errc::result_out_of_range) {
    if (x > 0) return false;
    f = 0.0f;
  } else if (r.ec != std::errc() || std::isinf(f)) {
    return false;
  }
  v = neg ? -f : f;
  return true;
}

bool parse_int_field(std::string_view field, int32_t& v) {
  return read_int_chars(field.data(), field.size(), false, v);
}

bool parse_real_field(std::string_view field, int d, float& v) {
  return read_real_chars(field.data(), field.size(), d, 0, false, v);
}

}  // namespace fortran
