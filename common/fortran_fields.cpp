// The output edit descriptors, one field at a time: Iw[.m], Fw.d, Ew.d[Ee] / Dw.d with a scale
// factor, Gw.d, Aw, nX, and free-format values. Digits are the exact binary value rounded to
// nearest with ties to even (fortran_digits), the rounding gfortran applies by default.
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/fortran_digits.h"
#include "common/fortran_fields.h"
#include "common/fortran_format.h"

namespace fortran {

namespace {

// Fields up to this width are assembled on the stack and appended at once.
constexpr size_t kSmallField = 96;

inline void stars(std::string& out, int w) { out.append(static_cast<size_t>(w > 0 ? w : 1), '*'); }

// Appends the `n` characters at `s`, right-justified in `w` columns (w == 0: as they are).
inline void right(std::string& out, const char* s, size_t n, int w) {
  if (w > 0 && static_cast<size_t>(w) > n) out.append(static_cast<size_t>(w) - n, ' ');
  out.append(s, n);
}

// Inf and NaN as gfortran writes them: "Infinity" when it fits (with its sign), else "Inf".
void put_infnan(std::string& out, double v, int w, bool plus) {
  const bool nan = std::isnan(v);
  const bool neg = std::signbit(v);
  const bool sign = !nan && (neg || plus);
  int nb = w;
  if (nb == 0) nb = nan ? 3 : (sign ? 4 : 3);
  if (nb < 3 || (!nan && neg && nb == 3)) {
    stars(out, nb);
    return;
  }
  if (nan) {
    right(out, "NaN", 3, nb);
    return;
  }
  const int mark = sign ? 8 : 7;
  char b[16];
  size_t n = 0;
  if (sign && nb > 3) b[n++] = neg ? '-' : '+';
  if (nb > mark) {
    std::memcpy(b + n, "Infinity", 8);
    n += 8;
  } else {
    std::memcpy(b + n, "Inf", 3);
    n += 3;
  }
  right(out, b, n, nb);
}

inline size_t put_exponent_digits(char* b, int expo, int ndig) {
  unsigned u = static_cast<unsigned>(expo < 0 ? -expo : expo);
  if (ndig == 2) {
    b[0] = static_cast<char>('0' + u / 10);
    b[1] = static_cast<char>('0' + u % 10);
    return 2;
  }
  for (int k = ndig - 1; k >= 0; --k) {
    b[k] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  return static_cast<size_t>(ndig);
}

}  // namespace

void put_i_field(std::string& out, int64_t v, int w, int m, bool plus) {
  const bool neg = v < 0;
  const uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char dig[24];
  size_t nd = static_cast<size_t>(std::to_chars(dig, dig + sizeof dig, mag).ptr - dig);
  if (m == 0 && mag == 0) nd = 0;
  const size_t ndig = (m > 0 && static_cast<size_t>(m) > nd) ? static_cast<size_t>(m) : nd;
  const size_t total = ndig + ((neg || plus) ? 1 : 0);
  if (w > 0 && total > static_cast<size_t>(w)) {
    stars(out, w);
    return;
  }
  const size_t width = w > 0 ? static_cast<size_t>(w) : total;
  if (width > kSmallField) {
    out.append(width - total, ' ');
    if (neg || plus) out.push_back(neg ? '-' : '+');
    out.append(ndig - nd, '0');
    out.append(dig, nd);
    return;
  }
  // Fixed-size copies (inlined) may run past the field; the buffer has room for that.
  char f[kSmallField + 32];
  std::memset(f, ' ', 16);
  if (width - total > 16) std::memset(f, ' ', width - total);
  char* p = f + (width - total);
  if (neg)
    *p++ = '-';
  else if (plus)
    *p++ = '+';
  for (size_t k = nd; k < ndig; ++k) *p++ = '0';
  std::memcpy(p, dig, 20);
  out.append(f, width);
}

void put_f_field(std::string& out, double v, int w, int d, int scale, bool plus) {
  if (!std::isfinite(v)) {
    put_infnan(out, v, w, plus);
    return;
  }
  if (d < 0 || d > kMaxDecimals || scale > kMaxDecimals || scale < -kMaxDecimals) {
    stars(out, w);
    return;
  }
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  const int p = d + scale;
  char digits[kDigitBuffer];
  int nd = 0;
  if (p >= 0) {
    nd = fixed_digits(a, p, digits);
  } else {
    // A negative scale beyond the decimals: rounded after scaling (not exact; never used).
    nd = fixed_digits(a * std::pow(10.0, scale), d, digits);
  }
  // With the scale applied the integer part is the first (n - p) + k digits.
  const int k = p >= 0 ? scale : 0;
  const int ilen = nd - (p >= 0 ? p : d);
  int int_len = ilen + k;  // digits before the point
  char field[kDigitBuffer + kMaxDecimals + 8];
  size_t n = 0;
  if (neg)
    field[n++] = '-';
  else if (plus)
    field[n++] = '+';
  const size_t sign_len = n;
  // Integer digits without leading zeros.
  int first = 0;
  while (first < int_len && first < nd && digits[first] == '0') ++first;
  const int int_digits = int_len > first ? int_len - first : 0;
  std::memcpy(field + n, digits + first, static_cast<size_t>(int_digits));
  n += static_cast<size_t>(int_digits);
  field[n++] = '.';
  if (int_len < 0) {
    std::memset(field + n, '0', static_cast<size_t>(-int_len));
    n += static_cast<size_t>(-int_len);
    std::memcpy(field + n, digits, static_cast<size_t>(d + int_len));
    n += static_cast<size_t>(d + int_len);
  } else {
    std::memcpy(field + n, digits + int_len, static_cast<size_t>(d));
    n += static_cast<size_t>(d);
  }
  // A zero before the point when there is room for it (required when there are no decimals).
  if (int_digits == 0 && (d == 0 || (w > 0 && n + 1 <= static_cast<size_t>(w)))) {
    std::memmove(field + sign_len + 1, field + sign_len, n - sign_len);
    field[sign_len] = '0';
    ++n;
  }
  if (w > 0 && n > static_cast<size_t>(w)) {
    stars(out, w);
    return;
  }
  right(out, field, n, w);
}

void put_e_field(std::string& out, double v, int w, int d, int scale, int e, char letter, bool plus) {
  if (!std::isfinite(v)) {
    put_infnan(out, v, w, plus);
    return;
  }
  const int k = scale;
  if (d > kMaxDecimals || !((-d < k && k <= 0) || (0 < k && k < d + 2))) {
    stars(out, w);
    return;
  }
  const int sig = k <= 0 ? d + k : d + 1;
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  char digits[kMaxDecimals + 32];
  int expo = 0;
  if (a == 0.0) {
    std::memset(digits, '0', static_cast<size_t>(sig));
  } else {
    expo = sig_digits(a, sig, digits) + 1 - k;
  }
  // The exponent part: E+xx, +xxx (three digits), or E+x..x with e digits.
  char ex[72];
  size_t nex = 0;
  const int ax = expo < 0 ? -expo : expo;
  if (e == 0) {
    if (ax <= 99) {
      ex[nex++] = letter;
      ex[nex++] = expo < 0 ? '-' : '+';
      nex += put_exponent_digits(ex + nex, expo, 2);
    } else if (ax <= 999) {
      ex[nex++] = expo < 0 ? '-' : '+';
      nex += put_exponent_digits(ex + nex, expo, 3);
    } else {
      stars(out, w);
      return;
    }
  } else {
    int need = 1;
    for (int t = ax; t >= 10; t /= 10) ++need;
    if (need > e || e > 64) {
      stars(out, w);
      return;
    }
    ex[nex++] = letter;
    ex[nex++] = expo < 0 ? '-' : '+';
    nex += put_exponent_digits(ex + nex, expo, e);
  }
  const size_t sign_len = (neg || plus) ? 1 : 0;
  // k <= 0: [0].0..0ddd (the zero before the point only when there is room); k > 0: dd.ddd
  size_t n = sign_len + static_cast<size_t>(k <= 0 ? 1 - k + sig : sig + 1) + nex;
  const bool zero = k <= 0 && (w == 0 || n + 1 <= static_cast<size_t>(w));
  if (zero) ++n;
  if (w > 0 && n > static_cast<size_t>(w)) {
    stars(out, w);
    return;
  }
  const size_t width = w > 0 ? static_cast<size_t>(w) : n;
  // Fixed-size copies (inlined) may run past what they fill; the buffer has room for that.
  char f[2 * kMaxDecimals + 160 + kSmallField];
  char* p = f;
  size_t len = width;
  const size_t pad = width - n;
  if (pad > kSmallField) {  // very wide: the blanks go first, on their own
    out.append(pad, ' ');
    len = n;
  } else {
    std::memset(f, ' ', 16);
    if (pad > 16) std::memset(f, ' ', pad);
    p += pad;
  }
  if (neg)
    *p++ = '-';
  else if (plus)
    *p++ = '+';
  const auto copy_digits = [](char* dst, const char* src, int count) {
    if (count <= 24)
      std::memcpy(dst, src, 24);
    else
      std::memcpy(dst, src, static_cast<size_t>(count));
  };
  if (k <= 0) {
    if (zero) *p++ = '0';
    *p++ = '.';
    for (int z = 0; z < -k; ++z) *p++ = '0';
    copy_digits(p, digits, sig);
    p += sig;
  } else {
    copy_digits(p, digits, k);
    p += k;
    *p++ = '.';
    copy_digits(p, digits + k, sig - k);
    p += sig - k;
  }
  std::memcpy(p, ex, 8);
  if (nex > 8) std::memcpy(p, ex, nex);
  out.append(f, len);
}

namespace {

template <class T>
T power_of_ten(int d) {
  T r = 1;
  for (int k = 0; k < (d >= 0 ? d : -d); ++k) r *= 10;
  return d >= 0 ? r : T(1) / r;
}

// The form of Gw.d for |v| = m, decided as gfortran decides it: m is compared with the decade
// bounds 10^j * (1 - 0.5 / 10^d), computed in the value's own precision. Returns the decimals
// of the fixed form, or -1 for the exponent form. (Exact rounding would differ only for values
// within an ulp of a bound, such as 0.999995 in G12.5, which gfortran writes as 1.0000.)
template <class T>
int g_fixed_decimals(T m, int d) {
  const T r = T(0.5);
  const T exp_d = power_of_ten<T>(d);
  const T r_sc = 1 - r / exp_d;
  const T lower = static_cast<T>(0.1 * r_sc);
  if (m > 0 && (m < lower || r >= exp_d - m)) return -1;
  if (m == 0) return d - 1;
  int low = 0, high = d + 1, lbound = 0, ubound = d + 1, mid = 0;
  while (low <= high) {
    mid = (low + high) / 2;
    const T bound = power_of_ten<T>(mid - 1) * r_sc;
    if (m < bound) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > bound) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  return d + 1 - mid;
}

}  // namespace

void put_g_field(std::string& out, double v, bool single, int w, int d, int scale, int e, bool plus) {
  if (!std::isfinite(v)) {
    put_infnan(out, v, w, plus);
    return;
  }
  if (d < 1 || d > kMaxDecimals) {
    put_e_field(out, v, w, d, scale, e, 'E', plus);
    return;
  }
  const int decimals = single ? g_fixed_decimals(std::fabs(static_cast<float>(v)), d)
                              : g_fixed_decimals(std::fabs(v), d);
  if (decimals < 0) {
    put_e_field(out, v, w, d, scale, e, 'E', plus);
    return;
  }
  // Fixed form: F(w-n).decimals followed by n blanks; the scale factor does not apply.
  int blanks = e == 0 ? 4 : e + 2;
  if (blanks >= w) blanks = w - 1;
  const int fw = w - blanks;
  if (fw < 1) {
    stars(out, w);
    return;
  }
  const size_t start = out.size();
  put_f_field(out, v, fw, decimals, 0, plus);
  if (out[start] == '*') {
    out.resize(start);
    stars(out, w);
    return;
  }
  out.append(static_cast<size_t>(blanks), ' ');
}

// ---- public single fields ----

void put_i(std::string& out, int64_t v, int w) { put_i_field(out, v, w, -1, false); }
void put_f(std::string& out, double v, int w, int d, int scale) { put_f_field(out, v, w, d, scale, false); }
void put_e(std::string& out, double v, int w, int d, int scale) {
  put_e_field(out, v, w, d, scale, 0, 'E', false);
}
void put_g(std::string& out, double v, int w, int d, int scale) {
  put_g_field(out, v, false, w, d, scale, 0, false);
}
void put_g(std::string& out, float v, int w, int d, int scale) { put_g_field(out, v, true, w, d, scale, 0, false); }

void put_a(std::string& out, std::string_view s, int w) {
  if (w < 0) {
    out.append(s);
  } else if (static_cast<size_t>(w) >= s.size()) {
    out.append(static_cast<size_t>(w) - s.size(), ' ');
    out.append(s);
  } else {
    out.append(s.substr(0, static_cast<size_t>(w)));
  }
}

void put_x(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), ' ');
}

// ---- free format ----

namespace {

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
    n += put_exponent_digits(t + n, x, ax >= 100 ? 3 : 2);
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
