// driver: the records of the run sized from the work-array layout, the run definition, the
// questions of the flow-data check, then the tracking of the particles and the run summary.
#include "partrack/run/driver.h"

#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/run/summary.h"
#include "partrack/run/tracking.h"
#include "partrack/rundef/datin.h"
#include "partrack/rundef/flow_checks.h"

namespace partrack {

namespace {

// The announcement of the tracking, and the stop of a run without particles.
void announce_tracking(Session& s, int32_t particles) {
  std::string line;
  if (!s.batch()) {
    s.io.con.line("");
    fortran::put_free(line, "NOW COMPUTING PARTICLE PATHS...");
    s.io.con.line(line);
    s.io.con.line("");
  }
  if (particles > 0) return;
  line.clear();
  fortran::put_free(line, "NUMBER OF PARTICLES = 0. RUN STOPPED.");
  if (s.batch()) {
    listing_line(s.io, s.listing_unit(), line);
  } else {
    s.io.con.line(line);
  }
  common::stop(common::kExitError);
}

}  // namespace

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
  const FlowCheckAnswers checks = ask_flow_checks(s, run);
  announce_tracking(s, run.particles.count());
  const TrackingEnd end = track_particles(s, run);
  run_summary(s, run, checks.summary, end.last_tracked_step);
}

}  // namespace partrack
