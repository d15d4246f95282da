// u2drel: a two-dimensional real array behind an array control record (text, explicit-format or
// binary values, or a constant), scaled and echoed into the listing file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/io.h"

namespace partrack {

// Reads a control record from unit `in` and then the ncol x nrow array `a` (column fastest;
// a.size() must be ncol*nrow). ilay > 0 names a model layer in the listing, 0 none, < 0 a cross
// section.
void u2drel(common::Io& io, std::span<float> a, std::string_view aname, int32_t nrow, int32_t ncol, int32_t ilay,
            int32_t in, int32_t iout);

// The listing suffix that names the layer: " FOR LAYER" (I4), nothing, or " FOR CROSS SECTION".
std::string layer_suffix(int32_t ilay);

}  // namespace partrack
