// Fuzz target: partrack's name file in a whole start-up run (a batch response file names it): its
// entries, units, the files it opens and defers, the listing file, then the sizing of the run from
// the small model's files. Input: the name file. Inputs with a '/' are passed over: the listing
// file a name file names is created, and it must stay inside the run's own folder.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (text.find('/') != std::string_view::npos) return 0;
  fuzz::run_partrack("run.rsp", "", {{"model.nam", text}});
  return 0;
}
