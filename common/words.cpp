// urword: the free-format word scanner and number converter, with its conversion-error message.
// The delimiters and the width of the numeric field come from the program's WordRules.
#include "common/words.h"

#include "common/fortran_format.h"
#include "common/stop.h"

namespace common {

bool word_to_int(std::string_view word, int width, int32_t& n) {
  n = 0;
  if (static_cast<int>(word.size()) > width) return false;
  int32_t v = 0;
  if (!fortran::parse_int_field(word, v)) return false;
  n = v;
  return true;
}

bool word_to_real(std::string_view word, int width, float& r) {
  r = 0.0f;
  if (static_cast<int>(word.size()) > width) return false;
  float v = 0.0f;
  if (!fortran::parse_real_field(word, 0, v)) return false;
  r = v;
  return true;
}

namespace {
bool is_delim(const WordRules& rules, char c) { return c == ' ' || c == ',' || (rules.tab_delimits && c == '\t'); }
}  // namespace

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
  }
  if (!f || rules.errors_on_console) {
    // A listing unit that is not open cannot take the message: the console shows it instead.
    io.con.line(rules.first_line);
    io.con.line(msg);
    io.con.line(whole);
  }
  stop(kExitError);
}

}  // namespace common
