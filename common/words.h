// The free-format word scanner and number converter used by every free-format record, configured
// per program: which characters separate words and how wide the numeric conversion field is.
#pragma once

#include <cstdint>
#include <string>

#include "common/io.h"

namespace common {

struct WordRules {
  bool tab_delimits;  // TAB separates words as blanks and commas do
  int numeric_width;  // a numeric word is right-justified in a field this wide (longer: error)
};

inline constexpr WordRules kPartrackWords{false, 20};
inline constexpr WordRules kFlowlogWords{true, 30};

// Conversion codes.
inline constexpr int kLocate = 0, kUpper = 1, kInteger = 2, kReal = 3;

// Scans `line` (a fixed-length buffer of L characters; position L is overwritten with a blank)
// from the 1-based column `icol`; returns the word's first and last column in istart/istop and
// leaves icol after its delimiter. ncode: 0 locate, 1 locate and upper-case, 2 integer into n,
// 3 real into r. Conversion errors: iout < 0 silent (n = 0, r = 0, last character set to 'E');
// otherwise the message goes to unit iout (> 0) or the console (0) and the run stops. `in` is the
// unit named in that message (<= 0: keyboard).
void urword(const WordRules& rules, Io& io, std::string& line, int& icol, int& istart, int& istop, int ncode,
            int32_t& n, float& r, int iout, int in);

}  // namespace common
