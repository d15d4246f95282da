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

}  // namespace partrack
