// The free-format word scanner and number converter used by every free-format record, configured
// per program: which characters separate words and how wide the numeric conversion field is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/io.h"

namespace common {

struct WordRules {
  bool tab_delimits;  // TAB separates words as blanks and commas do
  int numeric_width;  // a numeric word is right-justified in a field this wide (longer: error)
  // The conversion-error message: the line before it, and the text before the input unit (I4).
  std::string_view first_line;
  std::string_view unit_label;
  // The message goes to the console as well as to the listing unit (a program whose "listing"
  // is one of its output files, where nobody would look for it).
  bool errors_on_console = false;
};

inline constexpr WordRules kPartrackWords{false, 20, "", " FILE UNIT"};
inline constexpr WordRules kFlowlogWords{true, 30, " ", " FILE UNIT ", true};

// Conversion codes.
inline constexpr int kLocate = 0, kUpper = 1, kInteger = 2, kReal = 3;

// Scans `line` (a fixed-length buffer of L characters; position L is overwritten with a blank)
// from the 1-based column `icol`; returns the word's first and last column in istart/istop and
// leaves icol after its delimiter. ncode: 0 locate, 1 locate and upper-case, 2 integer into n,
// 3 real into r. Conversion errors: iout < 0 silent (n = 0, r = 0, last character set to 'E');
// otherwise the message goes to unit iout (> 0) or the console (0) and the run stops. `in` is the
// unit named in that message (<= 0: keyboard). An empty buffer is first given one blank.
void urword(const WordRules& rules, Io& io, std::string& line, int& icol, int& istart, int& istop, int ncode,
            int32_t& n, float& r, int iout, int in);

// The word last found by urword: columns istart..istop of `line` (1-based, inclusive).
inline std::string_view word_at(const std::string& line, int istart, int istop) {
  if (istart < 1 || istop < istart || static_cast<size_t>(istop) > line.size()) return {};
  return std::string_view(line).substr(static_cast<size_t>(istart - 1), static_cast<size_t>(istop - istart + 1));
}

// Number conversion of one word as urword does it (the word right-justified in a field of
// `width` characters, blanks ignored, an all-blank word reads as 0). False on a conversion error.
bool word_to_int(std::string_view word, int width, int32_t& n);
bool word_to_real(std::string_view word, int width, float& r);

}  // namespace common
