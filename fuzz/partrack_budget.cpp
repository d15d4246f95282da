// Fuzz target: partrack's budget file reader (term headers, full arrays, every compact method,
// list terms with IFACE, the boundary-face rules) over every step of the small model, through the
// building of a composite budget file. Input: one byte (bit 0 the recharge top-face option, bit 1
// the ET one), then the budget file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flow_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::FlowRunChoice c;
  c.irchtp = data[0] & 1;
  c.ievttp = (data[0] >> 1) & 1;
  fuzz::run_flow_data(fuzz::FlowFile::Budget, fuzz::as_text(data + 1, size - 1), c);
  return 0;
}
