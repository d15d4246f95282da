// Fuzz target: partrack's time-point file in a whole time-series run on the small model (the name
// file names it as TIME; a particle generated in every cell, tracked over the three steps): its
// first record (the number of points and the factor) as the tracking reads it, then one point a
// record through getreq as the segments reach them, with the time-series records written at each.
// Input: byte 0 (bit 0: backward tracking from the end of the last step; bit 1: tracking stops at
// time 40; bit 2: a pathline run with locations at the time points instead), then the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"

namespace {

std::string name_file() {
  return std::string(fuzz::kNameFile) + "TIME 61 times.dat\nTIME-SERIES 64 run.ts\nPATHLINE 65 run.pth\n";
}

// The answers of a typed run: the name file, then the tracking dialogue.
std::string answers(uint8_t choice) {
  const bool backward = choice & 1, stop = choice & 2, pathline = choice & 4;
  std::string a = "\nmodel.nam\n";  // typed, no response file
  a += backward ? "1\n2 2\n1\n" : "1\n1 1\n0\n";  // released at the start or the end of the simulation
  a += stop ? "y\n40 1\n" : "n\n";
  a += "1\n";  // the composite budget file built from the budget and head files
  a += pathline ? "2\ny\n2\n" : "3\n2\n";  // output mode; (pathline: locations at time points) from the file
  a += "2\nn\n";                            // particles generated internally, not stored
  a += backward ? "2\n" : "1\n";
  a += "1\nn\n";           // pass through weak sinks; no stop zone
  a += "n\n";                            // none in constant-head cells
  if (!backward) a += "1\n";            // a single release
  a += "1 4 1 3 1 2\n1\n1 1 1\nn\n";  // one particle in the middle of every cell
  a += "n\nn\ny\n";        // no cell budgets, no cell check, the summary
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string names = name_file();
  // Both layers confined (the fixture's heads lie below the upper layer's bottom, which stops a
  // run that tracks through it), and record 7: every step goes into the composite budget file.
  static const std::string main = [] {
    std::string m = fuzz::small_model_files().main;
    m.replace(m.find("\n1 0\n"), 5, "\n0 0\n");
    return m + "1 1 2 2\n";
  }();
  fuzz::run_partrack("", answers(data[0]),
                     {{"model.nam", names}, {"model.dat", main}, {"times.dat", fuzz::as_text(data + 1, size - 1)}});
  return 0;
}
