// The cell-by-cell budget file as flowlog reads it: the header layout chosen from the first header,
// and the main pass that reads past every record and hands each full "FLOW RIGHT FACE" array to
// the flow-log accumulation. The byte layout itself is common/budget_layout.h.
#pragma once

#include "common/io.h"
#include "flowlog/run_state.h"

namespace flowlog {

// Reads the first header (layout 0, else layout 1), sets run.dims, rewinds the file and
// writes the dimensions line. Stops with the program's own messages for an empty file and for a
// record larger than the budget work array.
void read_first_header(common::Io& io, FlowlogRun& run);

// The main pass over the whole budget file. Compact records get their line in the results
// file; full "FLOW RIGHT FACE" arrays are accumulated into run.FlowLogTable.
void read_budget_records(common::Io& io, FlowlogRun& run);

}  // namespace flowlog
