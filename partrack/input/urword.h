// partrack's word scanner: common::urword with partrack's rules (blanks and commas separate
// words; numbers are read from a 20-character field).
#pragma once

#include "common/words.h"

namespace partrack {

inline void urword(common::Io& io, std::string& line, int& icol, int& istart, int& istop, int ncode, int32_t& n,
                   float& r, int iout, int in) {
  common::urword(common::kPartrackWords, io, line, icol, istart, istop, ncode, n, r, iout, in);
}

using common::kInteger;
using common::kLocate;
using common::kReal;
using common::kUpper;
using common::word_at;

}  // namespace partrack
