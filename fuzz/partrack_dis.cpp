// Fuzz target: partrack's discretization file (comment lines, dimensions, confining-bed flags,
// DELR / DELC / elevations behind array control records, the stress periods), both passes, then
// the grid-size lines, the stress-period check and the time-step summary of a transient model.
// Input: the discretization file.
//
// Grids of more than kFuzzCells cells are passed over once their dimensions are read: the program
// takes up to 50 million, whose arrays would only measure the fuzzer's memory. Models of more than
// kFuzzSteps time steps get no time-step summary: the reader takes up to 100,000 steps a period
// and 1,000,000 in all, and a summary of one listing line per step would only measure the time
// the fuzzer spends writing it.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"
#include "partrack/flowdata/dis.h"

namespace {

constexpr int64_t kFuzzCells = 100000;
constexpr int64_t kFuzzSteps = 10000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PartrackRig r;
  r.open_text(fuzz::kDisUnit, "model.dis", fuzz::as_text(data, size));
  fuzz::run_reader([&] {
    std::vector<int32_t> laycbd;
    int32_t ncbd = 0, ncbd2 = 0, ncol = 0, nrow = 0, nlay = 0, nper = 0;
    partrack::dis2al(r.s.io, fuzz::kDisUnit, fuzz::kListingUnit, laycbd, ncbd, ncbd2, ncol, nrow, nlay, nper);
    if (static_cast<int64_t>(ncol) * nrow * nlay > kFuzzCells) return;
    r.units.rewind(fuzz::kDisUnit);
    fuzz::ModelState m;
    partrack::read_dis(r.s.io, fuzz::kDisUnit, fuzz::kListingUnit, m.g, m.t, m.laycbd);
    partrack::list_grid_size(r.s, m.g);
    partrack::check_stress_periods(r.s, m.t);
    if (m.t.STEADY != 0) return;
    if (std::accumulate(m.t.NSTEP.begin(), m.t.NSTEP.end(), int64_t{0}) > kFuzzSteps) return;
    r.open_text(fuzz::kMainUnit, "tstart.dat", "0.0\n");
    partrack::read_tstart(r.s, fuzz::kMainUnit, m.t);
  });
  return 0;
}
