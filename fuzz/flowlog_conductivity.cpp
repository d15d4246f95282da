// Fuzz target: flowlog's conductivity (K array) file and the transmissivity computed from it, in a
// whole run. Input: the K array file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flowlog_rig.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_flowlog(fuzz::FlowlogFile::K, fuzz::as_text(data, size));
  return 0;
}
