// celdat: the interactive inspector of the flow data of single cells, asked for after the
// budget check. It loads the time steps the user names from the composite budget file and writes
// each cell's report (tracking/cell_report.h); it changes no data.
#pragma once

#include <cstdint>
#include <span>

#include "partrack/flowdata/cbf.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/rundef/session.h"

namespace partrack {

// Asks for a cell (and, when t.STEADY is 0, its stress period and time step, loaded from `cbf`
// into `f` unless it is the step this call loaded last), writes its report to the listing file
// (and the console in an interactive run), and repeats while the user wants another cell. A
// steady-state run reports the data already in `f`. A step the CBF does not hold writes
// " PERIOD <p> STEP <s> NOT INCLUDED IN CBF." instead of a report; a period or step outside the
// stress-period table stops the run (getstp). `zone` holds the zone code of every cell. The step
// last loaded stays in `f` on return.
void celdat(Session& s, const GridModel& g, const TimeStepTable& t, std::span<const int32_t> zone, CbfFile& cbf,
            CellFlowSet& f);

}  // namespace partrack
