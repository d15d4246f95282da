// The report of one cell of the inspector (celdat): its shown code, head and porosity, its box,
// the flow and velocity at each face, its budget table and the confining bed below it, written
// to the listing file and, in an interactive run, to the console.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"

namespace partrack {

// The line that opens the inspector's listing and closes each cell's report.
inline constexpr std::string_view kCellReportRule = "***************************";

// The step a transient report names (transient = false: a steady-state run, no step line).
struct ReportStep {
  bool transient = false;
  int32_t kper = 0, kstp = 0;
  float delt = 0.0f;  // the step length the composite budget file holds for it
};

// Writes the report of cell (J, I, K), which must lie inside the grid, from the flow data in `f`
// and the zone code `zone` of every cell. Lines go to the listing unit `iout` and, when `echo`,
// also to the console (except the dashes under the budget table's headings). Ends with an empty
// line and kCellReportRule on the listing unit only.
void cell_report(common::Io& io, const GridModel& g, const CellFlowSet& f, std::span<const int32_t> zone, int32_t J,
                 int32_t I, int32_t K, const ReportStep& step, int32_t iout, bool echo);

}  // namespace partrack
