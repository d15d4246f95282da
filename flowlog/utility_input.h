// flowlog's utility input routines: the word scanner, the one-dimensional array reader and the
// orderly stop, as configurations of the common routines (TAB delimits words, 30-character numeric
// field, 200-character control records, "OPEN/CLOSE" files on unit 99, the 1P,G14.6 constant line).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/io.h"

namespace flowlog {

void parse_word(common::Io& io, std::string& line, int& icol, int& istart, int& istop, int ncode, int32_t& n,
                float& r, int iout, int in);

// `title` is cut or blank-padded to 24 characters.
void read_array_1d(common::Io& io, std::span<float> values, std::string_view title, int32_t in, int32_t iout);

// Writes the message (when it is not blank) to the console as one blank and the text; then ends
// the run with a non-zero exit.
[[noreturn]] void stop_with_message(common::Io& io, std::string_view message);

}  // namespace flowlog
