// One tracking call for one particle (flolin): cell by cell with the closed-form motion of
// dtcalc/newxyz, across confining beds, until the time limit, a stopping rule, or as many cell
// moves as the grid has cells. Keeps nothing between calls and allocates nothing.
#pragma once

#include <cstdint>

#include "common/units.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/model/tracking_options.h"
#include "partrack/tracking/pathline_sink.h"

namespace partrack {

// The particle's entries, updated in place by flolin.
struct TrackedParticle {
  int32_t number = 0;       // particle number (its identity in every output file)
  int32_t J = 1, I = 1, K = 1;
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
  float ZL = 0.0f;          // local z: 0 cell bottom, 1 saturated top, -1..0 in the bed below
  float T = 0.0f;           // working tracking time, in and out
  int32_t start_cell = 0;   // release-cell node while still there; negated once it has left
};

// What a call needs besides the particle, the grid, the flows and the answers of the dialogue.
struct TrackingContext {
  int32_t STEADY = 0;           // 1 steady-state flow
  int32_t step = 0;             // cumulative time step, for pathline records and messages
  int32_t listing_unit = 0;     // fatal messages go here
  common::UnitTable* units = nullptr;
  PathlineSink* pathline = nullptr;  // receives the points in pathline mode (output mode 1)
};

// Status of a tracking call.
enum TrackStatus : int32_t {
  kStillMoving = 1,  // reached TMAX, or made the cell-move limit of moves
  kTerminated = 0,   // no exit, weak sink, boundary, inactive or dry cell
  kStranded = -1,    // in an inactive or dry cell at the start; not moved
  kInStopZone = -2,  // in a cell of the stop zone
};

// What TMAX of a call is.
enum LimitCode : int32_t {
  kLimitStepEnd = 1,    // the end of the time step
  kLimitTimePoint = 2,  // the next requested time point
  kLimitBoth = 3,       // both at once
};

// One tracking call up to TMAX. The zone codes and weak-sink marks are read from the grid's
// IBOUND (as the driver marks it for the loaded step); the flows of the step (reversed for
// backward tracking) from `f`. A point recorded at TMAX carries a negative time when TMAX is a
// requested time point.
TrackStatus flolin(TrackedParticle& p, float TMAX, LimitCode limit_code, const GridModel& g, const CellFlowSet& f,
                   const TrackingOptions& opt, const TrackingContext& ctx);

}  // namespace partrack
