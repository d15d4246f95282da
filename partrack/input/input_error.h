// The stop for an input file that ends early or cannot be read: names the unit and the file.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

// Writes " ERROR READING FILE ON UNIT nn: END OF FILE" (or "READ ERROR") and the file name to the
// console, then stops the run.
[[noreturn]] void input_error_stop(common::Io& io, int32_t unit, common::IoStatus status);

}  // namespace partrack
