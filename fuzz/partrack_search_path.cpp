// Fuzz target: partrack's search-path file "vtsearch" and the help files found through it, in a
// typed start-up run that asks for help ("?") before naming the name file (the help files are in
// ../help/). Input: the search-path file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (fuzz::names_special_files(text)) return 0;
  fuzz::run_partrack("", "\n?\nmodel.nam\n", {{"vtsearch", text}});
  return 0;
}
