// The flow-log accumulation and the results table.
#include "flowlog/flow_table.h"

#include <algorithm>

#include "common/fixed_fields.h"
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
  constexpr size_t kPair = 1 + kTableWidth;  // a TAB and the value
  // Each line of up to kPairsPerLine pairs is formatted in place in the file's write buffer.
  for (size_t r = 0; r < nrow; ++r) {
    int32_t k = 0;
    do {
      const int32_t on_line = std::min<int32_t>(run.flow_records - k, kPairsPerLine);
      char* const line = out.reserve(static_cast<size_t>(on_line) * kPair + 1 + fortran::fixed::kFieldSlack);
      char* p = line;
      for (const int32_t end = k + on_line; k < end; ++k) {
        const float v = run.FlowLogTable[static_cast<size_t>(k) * nrow + r];
        *p = '\t';
        p = fortran::fixed::put_g<kTableWidth, kTableDigits>(p + 1, v);
      }
      *p++ = '\n';
      out.commit(static_cast<size_t>(p - line));
    } while (k < run.flow_records);
  }
}

}  // namespace flowlog
