// Fuzz target: partrack's response file, replayed from the command line and found as the default
// "vtrak.rsp" of a run started without one (replayed when it says BATCH, else the run is typed and
// records over it): the banner line, batch and silent words, prompt lines, answer markers, then the
// answers it gives (the small model's name file is model.nam). Input: the response file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (fuzz::names_special_files(text)) return 0;
  fuzz::run_partrack("run.rsp", "", {{"run.rsp", text}});
  fuzz::run_partrack("", "\nmodel.nam\n", {{"vtrak.rsp", text}});
  return 0;
}
