// urword: the free-format word scanner and number converter, with its conversion-error message.
// The delimiters and the width of the numeric field come from the program's WordRules.
#include "common/words.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "common/fortran_format.h"
#include "common/stop.h"

namespace common {

namespace {

bool is_delim(const WordRules& rules, char c) { return c == ' ' || c == ',' || (rules.tab_delimits && c == '\t'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Copies the word without its blanks (blanks in a numeric field are ignored) into buf.
// False when the word is wider than the field.
bool squeeze(std::string_view word, int width, char* buf, size_t cap, size_t& len) {
  if (static_cast<int>(word.size()) > width) return false;
  len = 0;
  for (char c : word) {
    if (c == ' ' || c == '\t') continue;
    if (len >= cap) return false;
    buf[len++] = c;
  }
  return true;
}

}  // namespace

bool word_to_int(std::string_view word, int width, int32_t& n) {
  char buf[64];
  size_t len = 0;
  n = 0;
  if (!squeeze(word, width, buf, sizeof buf, len)) return false;
  if (len == 0) return true;
  size_t p = 0;
  bool neg = false;
  if (buf[0] == '+' || buf[0] == '-') {
    neg = buf[0] == '-';
    p = 1;
  }
  if (p == len) return false;
  int64_t v = 0;
  for (; p < len; ++p) {
    if (!is_digit(buf[p])) return false;
    v = v * 10 + (buf[p] - '0');
    if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (neg) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  n = static_cast<int32_t>(v);
  return true;
}

// A real in fixed or exponent form: [sign] digits [. digits] [exponent], with at least one digit
// in the mantissa; the exponent is E, D or Q (either case) with an optional sign, or a bare sign,
// followed by digits. Values beyond the single-precision range are a conversion error; values too
// small for it read as the nearest representable value (0 in the end).
bool word_to_real(std::string_view word, int width, float& r) {
  char buf[64];
  size_t len = 0;
  r = 0.0f;
  if (!squeeze(word, width, buf, sizeof buf, len)) return false;
  if (len == 0) return true;
  char norm[80];
  size_t m = 0, p = 0;
  if (buf[p] == '+' || buf[p] == '-') {
    if (buf[p] == '-') norm[m++] = '-';
    ++p;
  }
  int digits = 0;
  bool point = false;
  for (; p < len; ++p) {
    char c = buf[p];
    if (is_digit(c)) {
      ++digits;
      norm[m++] = c;
    } else if (c == '.' && !point) {
      point = true;
      norm[m++] = c;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (p < len) {
    char c = buf[p];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++p;
    else if (c != '+' && c != '-') return false;
    norm[m++] = 'e';
    if (p < len && (buf[p] == '+' || buf[p] == '-')) norm[m++] = buf[p++];
    if (p == len) return false;
    for (; p < len; ++p) {
      if (!is_digit(buf[p])) return false;
      norm[m++] = buf[p];
    }
  }
  double d = 0.0;
  auto res = std::from_chars(norm, norm + m, d);
  if (res.ptr != norm + m) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is an error.
    const char* e = std::char_traits<char>::find(norm, m, 'e');
    if (!e || e + 1 >= norm + m || e[1] != '-') return false;
    d = 0.0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  r = static_cast<float>(d);
  return true;
}

void urword(const WordRules& rules, Io& io, std::string& line, int& icol, int& istart, int& istop, int ncode,
            int32_t& n, float& r, int iout, int in) {
  if (line.empty()) line.push_back(' ');
  const int L = static_cast<int>(line.size());
  line[static_cast<size_t>(L - 1)] = ' ';
  istart = L;
  istop = L;
  const int usable = L - 1;
  auto at = [&](int col) { return line[static_cast<size_t>(col - 1)]; };

  if (icol >= 1 && icol <= usable) {
    int i = icol;
    while (i <= usable && is_delim(rules, at(i))) ++i;
    if (i > usable) {
      icol = L;
    } else {
      int first, last;
      if (at(i) == '\'') {
        first = i + 1;
        int j = first;
        while (j <= usable && at(j) != '\'') ++j;
        last = j - 1;  // j is the closing apostrophe, or past the usable line
        icol = j + 1;
      } else {
        first = i;
        int j = i;
        while (j <= usable && !is_delim(rules, at(j))) ++j;
        last = j - 1;
        icol = j + 1;  // after the delimiter (the blank at L when the word ends the line)
      }
      if (last >= first) {
        istart = first;
        istop = last;
      }
      if (ncode == kUpper) {
        for (int k = istart; k <= istop; ++k) {
          char& c = line[static_cast<size_t>(k - 1)];
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return;
      }
    }
  }

  if (ncode != kInteger && ncode != kReal) return;
  std::string_view word = word_at(line, istart, istop);
  bool ok = ncode == kInteger ? word_to_int(word, rules.numeric_width, n) : word_to_real(word, rules.numeric_width, r);
  if (ok) return;
  n = 0;
  r = 0.0f;
  if (iout < 0) {
    line[static_cast<size_t>(L - 1)] = 'E';
    return;
  }
  // The message: the rules' first line, then what failed, then the whole line.
  std::string msg;
  if (in > 0) {
    msg = rules.unit_label;
    fortran::put_i(msg, in, 4);
    msg += " : ERROR CONVERTING \"";
  } else {
    msg = " KEYBOARD INPUT : ERROR CONVERTING \"";
  }
  msg += word;
  msg += "\" TO ";
  msg += ncode == kInteger ? "AN INTEGER" : "A REAL NUMBER";
  msg += " IN LINE:";
  std::string whole = " " + line;
  UnitFile* f = iout > 0 ? io.units.find(iout) : nullptr;
  if (f) {
    f->write_line(rules.first_line);
    f->write_line(msg);
    f->write_line(whole);
  } else {
    // A listing unit that is not open cannot take the message: the console shows it instead.
    io.con.line(rules.first_line);
    io.con.line(msg);
    io.con.line(whole);
  }
  stop(kExitError);
}

}  // namespace common
