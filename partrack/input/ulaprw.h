// ulaprw: the listing echo of a two-dimensional real array, row by row under column headings,
// in one of the print codes' G or F layouts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/io.h"

namespace partrack {

// Prints the ncol x nrow array `buf` (column fastest). Print codes outside 1..18 print as 12.
// A title line is written only when kstp, kper or ilay is positive.
void ulaprw(common::Io& io, std::span<const float> buf, std::string_view text, int32_t kstp, int32_t kper,
            int32_t ncol, int32_t nrow, int32_t ilay, int32_t iprn, int32_t iout);

}  // namespace partrack
