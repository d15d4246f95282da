// u2dint: a two-dimensional integer array behind an array control record (IBOUND, zone codes),
// scaled in integer arithmetic and echoed into the listing file in one of nine integer layouts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/io.h"

namespace partrack {

// As u2drel, for an integer array.
void u2dint(common::Io& io, std::span<int32_t> a, std::string_view aname, int32_t nrow, int32_t ncol, int32_t ilay,
            int32_t in, int32_t iout);

// The listing echo of an integer array; print codes 0 and above 9 print as 6.
void print_int_array(common::Io& io, std::span<const int32_t> a, int32_t ncol, int32_t nrow, int32_t iprn,
                     int32_t iout);

}  // namespace partrack
