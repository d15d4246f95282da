// Fuzz target: partrack's array control records and the values behind them (CONSTANT, INTERNAL,
// EXTERNAL, OPEN/CLOSE, the fixed-column form; free format, explicit formats and binary arrays),
// with scaling and the listing echo of every print code. Input: one byte choosing the reader
// (b % 3: u2drel, u2dint, u1drel), one choosing the array's size (1 + b % 4 columns, 1 + b / 4 % 3
// rows), one choosing the layer number (b % 4: 1, 0, -1, 2); then the file of control records
// (unit 11), a line "====", and a file that is there as array.txt (text, unit 12) and array.bin
// (binary, unit 13) for EXTERNAL and OPEN/CLOSE records. Each reader reads up to three arrays.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"
#include "partrack/input/u1drel.h"
#include "partrack/input/u2dint.h"
#include "partrack/input/u2drel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string_view text = fuzz::as_text(data + 3, size - 3);
  if (fuzz::names_special_files(text)) return 0;  // OPEN/CLOSE names
  const int reader = data[0] % 3;
  const int32_t ncol = 1 + data[1] % 4, nrow = 1 + data[1] / 4 % 3;
  static const int32_t kLayers[] = {1, 0, -1, 2};
  const int32_t ilay = kLayers[data[2] % 4];
  const std::vector<std::string_view> parts = fuzz::split_parts(text, "====", 2);
  fuzz::PartrackRig r;
  r.open_text(11, "arrays.txt", parts[0]);
  r.open_text(12, "array.txt", parts[1]);
  r.open_stream(13, "array.bin", parts[1]);
  fuzz::run_reader([&] {
    std::vector<float> reals(static_cast<size_t>(ncol * nrow));
    std::vector<int32_t> ints(reals.size());
    for (int a = 0; a < 3; ++a) {
      if (reader == 0) partrack::u2drel(r.s.io, reals, "TEST ARRAY", nrow, ncol, ilay, 11, fuzz::kListingUnit);
      if (reader == 1) partrack::u2dint(r.s.io, ints, "TEST ARRAY", nrow, ncol, ilay, 11, fuzz::kListingUnit);
      if (reader == 2) partrack::u1drel(r.s.io, reals, "TEST ARRAY", 11, fuzz::kListingUnit);
    }
  });
  return 0;
}
