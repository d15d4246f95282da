// Fuzz target: flowlog's measured-flow file (MULTIPLY and TIME lines, measured depths) and the
// simulated flows interpolated at its depths, in a whole run. Input: the measured-flow file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flowlog_rig.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_flowlog(fuzz::FlowlogFile::Measured, fuzz::as_text(data, size));
  return 0;
}
