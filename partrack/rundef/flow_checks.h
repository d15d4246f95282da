// The questions that follow the run definition: volumetric budgets of every cell (balnce, for
// every stored step of a transient run), the cell-by-cell inspector (celdat), and whether the run
// summary lists the final status of every particle.
#pragma once

#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

struct FlowCheckAnswers {
  bool budgets = false;     // volumetric budgets computed
  float tolerance = 0.0f;   // their error tolerance in percent
  bool cell_check = false;  // cells inspected one by one
  bool summary = false;     // final status of every particle in the listing file's summary
};

// Asks the three questions and runs the checks chosen. A transient run loads each stored step
// of the composite budget file in turn for the budgets, so the step loaded last is in run.cells
// afterwards.
FlowCheckAnswers ask_flow_checks(Session& s, RunData& run);

}  // namespace partrack
