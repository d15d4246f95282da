// Fuzz target: partrack's main data file (record 1, the options line, LAYCON, IBOUND with the zone
// codes, porosities, TSTART and the time-step summary) for the small model's discretization
// file. Input: the main data file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (fuzz::names_special_files(text)) return 0;  // OPEN/CLOSE names
  fuzz::PartrackRig r;
  fuzz::ModelState m;
  fuzz::run_reader([&] { fuzz::read_model(r, m, fuzz::small_model_files().dis, text); });
  return 0;
}
