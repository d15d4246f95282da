// The flow-data set-up of a run (hqdata): read the one step of a steady-state model from the flow
// model's files, reuse an existing composite budget file, or build one after its size check
// (cbfsiz) and load the reference step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "partrack/flowdata/budget.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/flowdata/heads.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/rundef/session.h"

namespace partrack {

// Everything the flow data of a run need: the readers of the flow model's files, the CBF, and the
// options of the main data file's record 1.
struct FlowData {
  BudgetReader budget;
  HeadReader head;
  CbfFile cbf;
  int32_t irchtp = 0, ievttp = 0;
};

// Flow-data modes of the dialogue.
inline constexpr int32_t kCbfNone = 1, kCbfReuse = 2, kCbfBuild = 3;

// Size check of a CBF holding s1..s2: silent below `limit`; otherwise the console question, whose
// answer 1 raises `limit` to the size. Returns true when the run is to stop.
bool cbfsiz(Session& s, int32_t s1, int32_t s2, const std::vector<int32_t>& laycon, int32_t nrow, int32_t ncol,
            int32_t nlay, int64_t& limit);

// Sets the flow data up: mode 1 reads step (1, 1) from the flow model's files; mode 2 opens the
// existing CBF `name`; mode 3 reads the step range (transient runs) from `main_unit`, checks the
// size and builds the CBF. Modes 2 and 3 then load the reference step (ref_kper, ref_kstp),
// checking its header, or the first stored step when ref_kper is 0.
void hqdata(Session& s, FlowData& d, const GridModel& g, const TimeStepTable& t, CellFlowSet& f, int32_t mode,
            const std::string& name, int32_t main_unit, int32_t ref_kper = 0, int32_t ref_kstp = 0);

}  // namespace partrack
