// u1drel: a one-dimensional real array behind an array control record (column and row widths of
// the discretization file, for instance), with its listing echo.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/io.h"

namespace partrack {

// Reads a control record from unit `in` and then a.size() real values. `aname` is the array's
// 24-character name in the listing; iout the listing unit.
void u1drel(common::Io& io, std::span<float> a, std::string_view aname, int32_t in, int32_t iout);

}  // namespace partrack
