// Fuzz target: partrack's starting-locations file, plain (J, I, K, x, y, z, the modes and a release
// time) or an endpoint file of an earlier run read as starting locations (full or compact, the
// selection words of its first line), every location placed and checked against the heads of the
// small model's first step, with the start records in the particle work file. Input: one byte
// (bit 0: backward tracking; bit 1: tracking stops at time 5), then the file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flow_files.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/partrack_rig.h"
#include "partrack/model/tracking_options.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/start_locations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const fuzz::ModelState& m = fuzz::small_model_state();
  partrack::CellFlowSet f = fuzz::small_model_first_step();
  fuzz::PartrackRig r;
  constexpr int32_t kLocationsUnit = 96;
  r.open_text(kLocationsUnit, "locations.dat", fuzz::as_text(data + 1, size - 1));
  partrack::TrackingOptions opt;
  opt.direction = data[0] & 1;
  if (data[0] & 2) opt.stop_time = 5.0f;
  partrack::LocationFileSettings set;
  set.unit = kLocationsUnit;
  set.HNOFLO = m.rec1.HNOFLO;
  set.listing_unit = fuzz::kListingUnit;
  partrack::ParticleState ps;
  ps.maximum = 40;  // small, so that the particle maximum is reached
  fuzz::run_reader([&] {
    partrack::open_work_file(r.s.io, set.work_unit, fuzz::kListingUnit);
    partrack::read_start_locations(r.s.io, set, opt, m.g, m.t, f, nullptr, ps);
  });
  return 0;
}
