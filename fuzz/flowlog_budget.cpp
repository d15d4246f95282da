// Fuzz target: flowlog's reading of a budget file (first header and layout, every compact record
// type, the "FLOW RIGHT FACE" arrays) in a whole run. Input: one byte choosing the accumulation
// column (1 + b % 4, so one beyond the 3 columns of the other files), one byte choosing the
// pump-intake row (b % 5), then the budget file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flowlog_rig.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::run_flowlog(fuzz::FlowlogFile::Budget, fuzz::as_text(data + 2, size - 2), 1 + data[0] % 4, data[1] % 5);
  return 0;
}
