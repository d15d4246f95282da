// Fuzz target: flowlog's discretization file (dimensions, the skipped record, DELR and DELC behind
// flowlog's array control records, with "OPEN/CLOSE" files and explicit formats), in a whole run.
// Input: the discretization file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flowlog_rig.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fuzz::names_special_files(fuzz::as_text(data, size))) return 0;  // OPEN/CLOSE names
  fuzz::run_flowlog(fuzz::FlowlogFile::Dis, fuzz::as_text(data, size));
  return 0;
}
