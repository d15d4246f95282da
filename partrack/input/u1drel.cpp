// u1drel: one-dimensional real arrays, through the shared array-input mechanics with partrack's
// rules (80-character control records, "OPEN/CLOSE" files on unit 91).
#include "partrack/input/u1drel.h"

#include "common/array_input.h"

namespace partrack {

void u1drel(common::Io& io, std::span<float> a, std::string_view aname, int32_t in, int32_t iout) {
  common::read_array_1d(common::kPartrackArrays, io, a, aname, in, iout);
}

}  // namespace partrack
