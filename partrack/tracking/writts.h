// writts: one time-series record (a particle's position at a time point) in the full (100
// columns), compact (93 columns) or binary (36 bytes) form.
#pragma once

#include "partrack/model/output_records.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

inline constexpr const char* kTimeSeriesFull = "(I4,1X,I7,3(1X,I4),1X,1P,E12.5,4(1X,E12.5),1X,I7)";
inline constexpr const char* kTimeSeriesCompact = "(I4,2(1X,I7),1X,1P,E12.5,4(1X,E12.5),1X,I7)";

// Writes `r` as one record of `out`'s form: time-point number, particle number, cell, position
// (x, y, z, local z), time and cumulative time step. The node number of the compact and binary
// forms is computed from the cell (r.node is not read).
void writts(RecordFile& out, const TimeSeriesRecord& r);

}  // namespace partrack
