// The cell-by-cell budget file as flowlog reads it: the header layout chosen from the first header,
// and the main pass that reads past every record and hands each full "FLOW RIGHT FACE" array to
// the flow-log accumulation.
#pragma once

#include <cstdint>

#include "common/io.h"
#include "flowlog/run_state.h"

namespace flowlog {

struct BudgetHeader {
  int32_t KSTP = 0, KPER = 0;
  float PERTIM = 0.0f, TOTIM = 0.0f;  // layout 1 only
  char TEXT[16] = {};
  int32_t NCOL = 0, NROW = 0, NLAY = 0;
};

inline constexpr size_t kHeaderBytes0 = 36;  // layout 0
inline constexpr size_t kHeaderBytes1 = 44;  // layout 1

// Decodes a header of the given layout from its bytes.
BudgetHeader decode_header(const unsigned char* bytes, int layout);

// Reads the first header (layout 0, else layout 1), sets run.dims, rewinds the file and
// writes the dimensions line. Stops with the program's own messages for an empty file and for a
// record larger than the budget work array.
void read_first_header(common::Io& io, FlowlogRun& run);

// The main pass over the whole budget file. Compact records get their line in the results
// file; full "FLOW RIGHT FACE" arrays are accumulated into run.FlowLogTable.
void read_budget_records(common::Io& io, FlowlogRun& run);

}  // namespace flowlog
