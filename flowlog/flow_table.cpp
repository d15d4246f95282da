// The flow-log accumulation and the results table.
#include "flowlog/flow_table.h"

#include <string>

#include "common/fortran_format.h"
#include "flowlog/results_file.h"

namespace flowlog {

void accumulate_flow_log(FlowlogRun& run, const float* q) {
  const int32_t nrow = run.dims.NROW;
  const size_t base = static_cast<size_t>(run.flow_records) * static_cast<size_t>(nrow);
  ++run.flow_records;
  // The table grows with the records (no fixed capacity); doubling keeps this rare.
  run.FlowLogTable.resize(base + static_cast<size_t>(nrow));
  float* t = run.FlowLogTable.data() + base;  // t[r-1] is the entry of row r
  float s = 0.0f;
  for (int32_t r = nrow; r >= 1; --r) {
    s = s + q[r - 1];
    t[r - 1] = s;
  }
  for (int32_t j = 1; j <= run.pump_row; ++j) t[j - 1] = s - t[j - 1];
}

void write_flow_log_table(common::Io& io, const FlowlogRun& run) {
  common::UnitFile& out = io.units.at(kResultsUnit);
  const size_t nrow = static_cast<size_t>(run.dims.NROW);
  std::string line;
  for (size_t r = 0; r < nrow; ++r) {
    line.clear();
    int on_line = 0;
    for (int32_t k = 0; k < run.flow_records; ++k) {
      if (on_line == kPairsPerLine) {
        out.write_line(line);
        line.clear();
        on_line = 0;
      }
      line += '\t';
      fortran::put_g(line, run.FlowLogTable[static_cast<size_t>(k) * nrow + r], kTableWidth, kTableDigits);
      ++on_line;
    }
    out.write_line(line);
  }
}

}  // namespace flowlog
