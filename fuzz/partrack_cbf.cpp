// Fuzz target: partrack's composite budget file reused by a later run: record 1, the step
// headers, the stored range and every stored step read back. Input: one byte choosing the
// reference step (0: the first stored; otherwise stress period 1 + b % 2, time step 1 + b / 2 % 2),
// then the composite budget file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flow_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::FlowRunChoice c;
  if (data[0] != 0) {
    c.ref_kper = 1 + data[0] % 2;
    c.ref_kstp = 1 + data[0] / 2 % 2;
  }
  fuzz::run_flow_data(fuzz::FlowFile::Cbf, fuzz::as_text(data + 1, size - 1), c);
  return 0;
}
