// The output edit descriptors, one field at a time: Iw[.m], Fw.d, Ew.d[Ee] / Dw.d with a scale
// factor, Gw.d, Aw and nX. Digits are the exact binary value rounded to nearest with ties to even
// (fortran_digits), the rounding gfortran applies by default.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/fortran_digits.h"
#include "common/fortran_fields.h"
#include "common/fortran_format.h"

namespace fortran {

namespace {

constexpr char kBlanks[17] = "                ";

// n blanks; short runs as one 16-byte block (the slack past the field takes the excess).
inline char* blanks(char* p, size_t n) {
  if (n <= 16)
    std::memcpy(p, kBlanks, 16);
  else
    std::memset(p, ' ', n);
  return p + n;
}

// n characters from s; short runs as one 24-byte block (s must hold 24 readable bytes).
inline char* copy_short(char* p, const char* s, size_t n) {
  if (n <= 24)
    std::memcpy(p, s, 24);
  else
    std::memcpy(p, s, n);
  return p + n;
}

// The n characters at s, right-justified in w columns (w == 0: as they are).
inline char* right(char* p, const char* s, size_t n, int w) {
  if (w > 0 && static_cast<size_t>(w) > n) p = blanks(p, static_cast<size_t>(w) - n);
  std::memcpy(p, s, n);
  return p + n;
}

// Inf and NaN as gfortran writes them: "Infinity" when it fits (with its sign), else "Inf".
char* infnan_raw(char* p, double v, int w, bool plus) {
  const bool nan = std::isnan(v);
  const bool neg = std::signbit(v);
  const bool sign = !nan && (neg || plus);
  int nb = w;
  if (nb == 0) nb = nan ? 3 : (sign ? 4 : 3);
  if (nb < 3 || (!nan && neg && nb == 3)) return stars_raw(p, nb);
  if (nan) return right(p, "NaN", 3, nb);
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
  return right(p, b, n, nb);
}

inline size_t exponent_digits(char* b, int expo, int ndig) {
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

// Runs `raw` on room reserved at the end of `out`, then trims `out` to what it wrote.
template <class Raw>
inline void append_raw(std::string& out, size_t room, Raw raw) {
  const size_t base = out.size();
  out.resize(base + room + kRawSlack);
  char* end = raw(out.data() + base);
  out.resize(static_cast<size_t>(end - out.data()));
}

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

char* stars_raw(char* p, int w) {
  const size_t n = static_cast<size_t>(w > 0 ? w : 1);
  std::memset(p, '*', n);
  return p + n;
}

// Every case of the integer form (see i_raw for the quick one).
char* i_general(char* p, int64_t v, int w, int m, bool plus) {
  const bool neg = v < 0;
  const uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char dig[32];
  size_t nd = static_cast<size_t>(std::to_chars(dig, dig + sizeof dig, mag).ptr - dig);
  if (m == 0 && mag == 0) nd = 0;
  const size_t ndig = (m > 0 && static_cast<size_t>(m) > nd) ? static_cast<size_t>(m) : nd;
  const size_t total = ndig + ((neg || plus) ? 1 : 0);
  if (w > 0 && total > static_cast<size_t>(w)) return stars_raw(p, w);
  if (w > 0) p = blanks(p, static_cast<size_t>(w) - total);
  if (w == 0 && total == 0) *p++ = ' ';  // I0.0 of zero: one blank, as gfortran writes it
  if (neg)
    *p++ = '-';
  else if (plus)
    *p++ = '+';
  for (size_t z = nd; z < ndig; ++z) *p++ = '0';
  return copy_short(p, dig, nd);
}

namespace {

// Every case of the fixed form (see f_raw for the quick one).
[[gnu::noinline]] char* f_general(char* out, double v, int w, int d, int scale, bool plus) {
  if (!std::isfinite(v)) return infnan_raw(out, v, w, plus);
  if (d < 0 || d > kMaxDecimals || d + scale > kMaxDecimals || scale < -kMaxDecimals) return stars_raw(out, w);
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
  const int int_len = ilen + k;  // digits before the point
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
  if (w > 0 && n > static_cast<size_t>(w)) return stars_raw(out, w);
  return right(out, field, n, w);
}

}  // namespace

char* f_raw(char* out, double v, int w, int d, int scale, bool plus) {
  // The everyday field goes straight through: digits of a * 10^(d+k), in double arithmetic away
  // from a rounding half or else in 64-bit integers, where the scale factor k is folded in, so the
  // last d digits are the decimals.
  uint64_t q = 0;
  if (w > 0 && d <= 19 && std::isfinite(v) &&
      ((d + scale >= 0 && digits::scaled_double(std::fabs(v), d + scale, q)) ||
       digits::scaled_u64(std::fabs(v), d + scale, q))) {
    const bool neg = std::signbit(v);
    const int nd = digits::digit_count(q);
    const int len = nd > d ? nd : d;  // digits written, zero-padded to at least the decimals
    const int int_len = len - d;      // digits before the point (0: none)
    const bool int_zero = int_len == 1 && q < digits::kPow10[d];  // only a zero before the point
    size_t n = static_cast<size_t>((neg || plus) + 1 + len - (int_zero ? 1 : 0));
    // A zero before the point when there is room for it (required when there are no decimals).
    bool zero = false;
    if (int_len == 0 || int_zero) zero = d == 0 || n + 1 <= static_cast<size_t>(w);
    n += zero;
    if (n > static_cast<size_t>(w)) return stars_raw(out, w);
    char dig[48];
    digits::write_digits(q, len, dig);
    char* p = blanks(out, static_cast<size_t>(w) - n);
    if (neg)
      *p++ = '-';
    else if (plus)
      *p++ = '+';
    if (zero) *p++ = '0';
    if (!int_zero) {  // len <= 20: fixed-size blocks
      std::memcpy(p, dig, 24);
      p += int_len;
    }
    *p++ = '.';
    std::memcpy(p, dig + int_len, 24);
    return p + d;
  }
  return f_general(out, v, w, d, scale, plus);
}

// Every case of the exponent form (see e_raw for the quick one).
char* e_general(char* out, double v, int w, int d, int scale, int e, char letter, bool plus) {
  if (!std::isfinite(v)) return infnan_raw(out, v, w, plus);
  const int k = scale;
  if (d > kMaxDecimals || !((-d < k && k <= 0) || (0 < k && k < d + 2))) return stars_raw(out, w);
  const int sig = k <= 0 ? d + k : d + 1;
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  char digits[kMaxDecimals + 32];  // copied in 24-byte blocks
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
      nex += exponent_digits(ex + nex, expo, 2);
    } else if (ax <= 999) {
      ex[nex++] = expo < 0 ? '-' : '+';
      nex += exponent_digits(ex + nex, expo, 3);
    } else {
      return stars_raw(out, w);
    }
  } else {
    int need = 1;
    for (int t = ax; t >= 10; t /= 10) ++need;
    if (need > e || e > 64) return stars_raw(out, w);
    ex[nex++] = letter;
    ex[nex++] = expo < 0 ? '-' : '+';
    nex += exponent_digits(ex + nex, expo, e);
  }
  const size_t sign_len = (neg || plus) ? 1 : 0;
  // k <= 0: [0].0..0ddd (the zero before the point only when there is room); k > 0: dd.ddd
  size_t n = sign_len + static_cast<size_t>(k <= 0 ? 1 - k + sig : sig + 1) + nex;
  const bool zero = k <= 0 && (w == 0 || n + 1 <= static_cast<size_t>(w));
  if (zero) ++n;
  if (w > 0 && n > static_cast<size_t>(w)) return stars_raw(out, w);
  char* p = out;
  if (w > 0) p = blanks(p, static_cast<size_t>(w) - n);
  if (neg)
    *p++ = '-';
  else if (plus)
    *p++ = '+';
  if (k <= 0) {
    if (zero) *p++ = '0';
    *p++ = '.';
    for (int z = 0; z < -k; ++z) *p++ = '0';
    p = copy_short(p, digits, static_cast<size_t>(sig));
  } else {
    p = copy_short(p, digits, static_cast<size_t>(k));
    *p++ = '.';
    p = copy_short(p, digits + k, static_cast<size_t>(sig - k));
  }
  return copy_short(p, ex, nex);
}
char* g_raw(char* out, double v, bool single, int w, int d, int scale, int e, bool plus) {
  if (!std::isfinite(v)) return infnan_raw(out, v, w, plus);
  if (d < 1 || d > kMaxDecimals) return e_raw(out, v, w, d, scale, e, 'E', plus);
  const int decimals =
      single ? g_fixed_decimals(std::fabs(static_cast<float>(v)), d) : g_fixed_decimals(std::fabs(v), d);
  if (decimals < 0) return e_raw(out, v, w, d, scale, e, 'E', plus);
  // Fixed form: F(w-n).decimals followed by n blanks; the scale factor does not apply.
  int nblank = e == 0 ? 4 : e + 2;
  if (nblank >= w) nblank = w - 1;
  const int fw = w - nblank;
  if (fw < 1) return stars_raw(out, w);
  char* p = f_raw(out, v, fw, decimals, 0, plus);
  if (out[0] == '*') return stars_raw(out, w);
  return blanks(p, static_cast<size_t>(nblank));
}

char* a_raw(char* p, std::string_view s, int w) {
  const size_t n = static_cast<size_t>(w);
  if (n >= s.size()) {
    p = blanks(p, n - s.size());
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  std::memcpy(p, s.data(), n);
  return p + n;
}

// ---- appended to a string ----

void put_i_field(std::string& out, int64_t v, int w, int m, bool plus) {
  append_raw(out, field_room(w, m), [&](char* p) { return i_raw(p, v, w, m, plus); });
}
void put_f_field(std::string& out, double v, int w, int d, int scale, bool plus) {
  append_raw(out, field_room(w), [&](char* p) { return f_raw(p, v, w, d, scale, plus); });
}
void put_e_field(std::string& out, double v, int w, int d, int scale, int e, char letter, bool plus) {
  append_raw(out, field_room(w), [&](char* p) { return e_raw(p, v, w, d, scale, e, letter, plus); });
}
void put_g_field(std::string& out, double v, bool single, int w, int d, int scale, int e, bool plus) {
  append_raw(out, field_room(w), [&](char* p) { return g_raw(p, v, single, w, d, scale, e, plus); });
}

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

}  // namespace fortran
