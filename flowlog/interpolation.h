// Simulated flows at the measured depths: the depth interval of a depth, linear interpolation in
// the flow-log table of the selected record, and the simulated-flow file.
#pragma once

#include <cstdint>

#include "common/io.h"
#include "flowlog/run_state.h"

namespace flowlog {

// 0 when depth is at or above DepthTable(1); otherwise the first r in 1..NROW with
// depth < DepthTable(r), minus 1; 0 when there is none. `depth_table` holds DepthTable(1..NROW+1).
int32_t locate_interval(float depth, const float* depth_table, int32_t nrow);

// The value at `depth` on the line through (e0, f) and (d0, b); the average of f and b when the
// interval is thinner than 1.0E-10.
float interpolate_linear(float depth, float e0, float d0, float f, float b);

// After the results table: one line "depth, simulated flow times F" (2G16.8) per measured depth.
// Stops with a message when TIME does not select one of the e "FLOW RIGHT FACE" records.
void write_simulated_flows(common::Io& io, const FlowlogRun& run);

}  // namespace flowlog
