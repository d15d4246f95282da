// The flow-data checks offered before tracking: the budget question with its tolerance and the
// budgets of every stored step (once in steady state), the cell-check question, and the summary
// question whose answer the run summary uses.
#include "partrack/rundef/flow_checks.h"

#include <string>

#include "common/fortran_format.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/input/listing.h"
#include "partrack/prompt/prompt.h"
#include "partrack/prompt/questions.h"
#include "partrack/rundef/celdat.h"
#include "partrack/tracking/balnce.h"

namespace partrack {

namespace {

void budgets(Session& s, RunData& run, float tolerance) {
  const int32_t iout = s.listing_unit();
  const bool silent = s.registry.silent != 0;
  CellFlowSet& f = run.cells;
  if (run.steps.STEADY != 0) {
    balnce(s.io, f, run.grid.HDRY, tolerance, 1, 1, 1, iout, silent);
    return;
  }
  CbfStep step;
  int32_t first = 0, last = 0;
  readhq(s.io, run.flow.cbf, f, run.steps, 0, kReadhqRange, step, first, last);
  listing_line(s.io, iout, "");
  std::string line = " COMPUTE BUDGETS FOR AQUIVEX CUMULATIVE TIME STEPS ";
  fortran::put_i(line, first, 6);
  line += " THROUGH ";
  fortran::put_i(line, last, 6);
  listing_line(s.io, iout, line);
  for (int32_t n = first; n <= last; ++n) {
    if (readhq(s.io, run.flow.cbf, f, run.steps, n, kReadhqCumulativeStep, step, first, last) != kCbfLoaded)
      continue;
    balnce(s.io, f, run.grid.HDRY, tolerance, step.kper, step.kstp, 0, iout, silent);
  }
}

}  // namespace

FlowCheckAnswers ask_flow_checks(Session& s, RunData& run) {
  FlowCheckAnswers a;
  a.budgets = ask_yes(s, "DO YOU WANT TO COMPUTE VOLUMETRIC BUDGETS FOR ALL CELLS ?", "3.1.4");
  if (a.budgets) {
    show_prompt(s, "SPECIFY AN ERROR TOLERANCE (IN PERCENT):");
    getr(s, 1, &a.tolerance, 1, 0.0f, 0.0f, "3.1.1");
    budgets(s, run, a.tolerance);
  }
  a.cell_check = ask_yes(s, " DO YOU WANT TO CHECK DATA CELL BY CELL ?", "3.1.2");
  if (a.cell_check) celdat(s, run.grid, run.steps, run.zone, run.flow.cbf, run.cells);
  a.summary = ask_yes(s, "SUMMARIZE FINAL STATUS OF PARTICLES IN SUMMARY.PTH FILE ?", "3.1.3");
  return a;
}

}  // namespace partrack
