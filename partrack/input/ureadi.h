// ureadi: a list of integers in free format, over as many lines as needed.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

// Reads `count` integers from unit `in` (133-character lines). Conversion errors are reported to
// `iout` as urword reports them; end of file or a read error stops the run with a message.
void ureadi(common::Io& io, int32_t* values, int32_t count, int32_t in, int32_t iout);

}  // namespace partrack
