// releas: a particle waiting for its release time is released when the tracking segment that
// holds that time is reached, if its cell is wet and its local z lies in the saturated part.
#pragma once

#include <cstdint>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/tracking/particle_state.h"

namespace partrack {

// What releas needs of the run besides the particle, the grid and the flow data.
struct ReleaseSettings {
  int32_t work_unit = kWorkFileUnit;
  int32_t listing_unit = 97;  // zcalc's fatal message goes here
  float HNOFLO = 0.0f;
};

// For particle `particle` (1-based) whose T is kNotReleased, in the segment from T (the
// driver's working time, in/out) to TMAX, with the flow data f of cumulative step `step`:
// reads its start record; TR >= TMAX leaves it pending and returns 1; TR < T returns 0 and
// changes nothing; code 0 sets T to kReleased. Otherwise the release cell (the start cell's
// node) must be wet and the local z within 0..1 with an elevation inside BOTELEV..TS (zcalc
// stops the run for a local z below 0 in the bottom layer): then Z is stored, T becomes
// kReleased, the working time becomes TR and the start record is written back with code 0 and
// `step` as release step. A particle not released stays waiting. Returns the pending flag.
int32_t releas(common::Io& io, int32_t particle, ParticleState& ps, const GridModel& g, const CellFlowSet& f,
               float& T, float TMAX, int32_t step, const ReleaseSettings& set);

// What releas decides for a waiting particle from its start record `r`, without any file access
// or change to the particle arrays, so that tracking threads can decide it for their own
// particles: the outcome, and for a release the elevation, the new working time and the start
// record to write back.
enum class ReleaseOutcome {
  Unchanged,        // release time before the segment: nothing changes (returns 0)
  Pending,          // release time at or after TMAX (returns 1)
  AlreadyReleased,  // code 0: T becomes kReleased, nothing written
  Held,             // the cell or the local z does not allow the release now: stays waiting
  Released,         // Z, T = kReleased, working time TR, `record` written back
  Fatal,            // a local z below 0 in the bottom layer: zcalc's stop (stop_bed_below_bottom)
};
struct ReleaseDecision {
  ReleaseOutcome outcome = ReleaseOutcome::Unchanged;
  float Z = 0.0f;      // Released: the particle's elevation
  float time = 0.0f;   // Released: the working time (the release time)
  StartRecord record;  // Released: the record to write back
};
ReleaseDecision release_decision(const StartRecord& r, int32_t particle, const ParticleState& ps, const GridModel& g,
                                 const CellFlowSet& f, float T, float TMAX, int32_t step, float HNOFLO);

}  // namespace partrack
