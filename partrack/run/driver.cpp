// driver: the records of the run sized from the work-array layout, the run definition and the
// questions of the flow-data check. The tracking of the particles follows them.
#include "partrack/run/driver.h"

#include "partrack/rundef/datin.h"
#include "partrack/rundef/flow_checks.h"
#include "partrack/rundef/run_data.h"

namespace partrack {

RunData run_data_of(const WorkLayout& layout) {
  RunData run;
  run.grid.NCOL = layout.NCOL;
  run.grid.NROW = layout.NROW;
  run.grid.NLAY = layout.NLAY;
  run.grid.NCBD = layout.NCBD;
  run.steps.NPER = layout.NPER;
  run.LAYCBD = layout.LAYCBD;
  run.record1 = layout.record1;
  run.particles.maximum = layout.max_particles;
  return run;
}

void driver(Session& s, const WorkLayout& layout) {
  RunData run = run_data_of(layout);
  datin(s, run);
  // The summary answer is for the run summary at the end of the tracking.
  [[maybe_unused]] const FlowCheckAnswers checks = ask_flow_checks(s, run);
}

}  // namespace partrack
