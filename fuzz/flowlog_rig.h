// One whole flowlog run for the flowlog fuzz targets: the fuzzed bytes take the place of one file
// of a small consistent set (budget file, measured-flow file, discretization file, K array), and
// the real program answers the questions of a whole run from a script and reads them all.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

enum class FlowlogFile { Budget, Measured, Dis, K };

// Runs flowlog on the set with `which` replaced by `bytes`; `col` and `pump_row` are the answers
// for the accumulation column and the pump-intake row. A run that ends on an exception the program
// only catches as a last line of defence ("INTERNAL ERROR", "NOT ENOUGH MEMORY") aborts.
void run_flowlog(FlowlogFile which, std::string_view bytes, int col = 2, int pump_row = 0);

// The files of the set: a budget file of header layout 0 (KSTP KPER TEXT NCOL NROW NLAY) or 1
// (with PERTIM TOTIM), with two full "FLOW RIGHT FACE" records after a compact list and, with
// `compact_records`, compact records of every other type; and the three text files.
std::string flowlog_budget(int layout, bool compact_records);
extern const std::string_view kFlowlogDis, kFlowlogK, kFlowlogMeasured;

}  // namespace fuzz
