// Interpolation of the flow log at the measured depths.
#include "flowlog/interpolation.h"

#include <string>

#include "common/fixed_layout.h"
#include "flowlog/diagnostics.h"
#include "flowlog/results_file.h"

namespace flowlog {

int32_t locate_interval(float depth, const float* depth_table, int32_t nrow) {
  if (depth <= depth_table[0]) return 0;
  for (int32_t r = 1; r <= nrow; ++r)
    if (depth < depth_table[r - 1]) return r - 1;
  return 0;
}

float interpolate_linear(float depth, float e0, float d0, float f, float b) {
  float h = d0 - e0;
  if (h * h > 1.0E-20f) return f + (b - f) / h * (depth - e0);
  return (f + b) * 0.5f;
}

void write_simulated_flows(common::Io& io, const FlowlogRun& run) {
  if (run.depth_count == 0) return;
  const int32_t nrow = run.dims.NROW;
  if (run.TIME < 1 || run.TIME > run.flow_records) {
    std::string msg;
    if (!run.time_given) {
      msg = " MEASURED-FLOW FILE " + run.measured_name + " HAS NO TIME LINE; IT MUST SELECT ONE OF THE " +
            std::to_string(run.flow_records) + " \"FLOW RIGHT FACE\" RECORDS (TIME = 1 TO " + std::to_string(run.flow_records) + ")";
    } else {
      msg = " THE TIME LINE OF MEASURED-FLOW FILE " + run.measured_name + " SELECTS RECORD " +
            std::to_string(run.TIME) +
             "; THE BUDGET FILE HAS " + std::to_string(run.flow_records) + " \"FLOW RIGHT FACE\" RECORDS (TIME = 1 TO " +
             std::to_string(run.flow_records) + ")";
    }
    fail(io, msg);
  }
  if (nrow < 1)
    fail(io, " THE BUDGET FILE HAS NO ROWS; THERE IS NO FLOW LOG TO INTERPOLATE AT THE MEASURED DEPTHS");

  common::UnitFile& out = io.units.at(kSimulatedUnit);
  const float* dt = run.DepthTable.data();
  const float* table = run.FlowLogTable.data() + static_cast<size_t>(run.TIME - 1) * static_cast<size_t>(nrow);
  for (int32_t m = 0; m < run.depth_count; ++m) {
    float depth = run.depth[static_cast<size_t>(m)];
    int32_t k = locate_interval(depth, dt, nrow);
    float y;
    if (k > 0) {
      y = interpolate_linear(depth, dt[k - 1], dt[k], table[k - 1], table[k]);
    } else {
      // Depths at or above the top of the model take the entry of row 1, depths at or below the
      // top of the last row the entry of that row: the table has nothing further to go by.
      y = depth <= dt[0] ? table[0] : table[nrow - 1];
    }
    fortran::fixed::write_line<kSimulatedFields>(out, depth, y * run.flow_factor);
  }
}

}  // namespace flowlog
