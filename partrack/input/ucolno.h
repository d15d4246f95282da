// ucolno: the column-number headings above a printed array in the listing file.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

// Writes a blank line, the column numbers nlbl1..nlbl2 in groups of `nlbl` per line (each number
// right-aligned in a field of `ndig` characters after `nspace` leading spaces; omitted when a line
// would be wider than 130 characters), then a line of "-" as wide as the numbers (at most 130).
void ucolno(common::Io& io, int32_t nlbl1, int32_t nlbl2, int32_t nspace, int32_t nlbl, int32_t ndig, int32_t iout);

}  // namespace partrack
