// The simulated flow log: cumulative right-face flows of one column, row by row, for each
// "FLOW RIGHT FACE" record, and the results-file table that shows them.
#pragma once

#include "common/io.h"
#include "flowlog/run_state.h"

namespace flowlog {

inline constexpr int kPairsPerLine = 500;  // TAB-value pairs on one results-file line

// Appends the flow log of one "FLOW RIGHT FACE" array to run.FlowLogTable and counts it in
// run.flow_records; q[r-1] is the array's value in column col, row r, layer 1. Rows below the pump
// intake (run.pump_row) hold the flow summed from the bottom row up to and including the row; rows
// 1..pump_row the flow summed from row 1 down to the row above. pump_row must be at most NROW.
void accumulate_flow_log(FlowlogRun& run, const float* q);

// Writes the table to the results file: NROW lines, each with a TAB and the G16.8 value of every
// record, at most 500 pairs a line (longer rows continue on further lines).
void write_flow_log_table(common::Io& io, const FlowlogRun& run);

}  // namespace flowlog
