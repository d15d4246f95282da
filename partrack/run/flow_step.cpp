// Loading the flow data of the tracking's time steps from the composite budget file, with their
// listing lines, the reversal for backward tracking, the stop time and the zone marks.
#include "partrack/run/flow_step.h"

#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/input/listing.h"
#include "partrack/model/mark_zones.h"
#include "partrack/model/time_steps.h"
#include "partrack/tracking/flipq.h"

namespace partrack {

namespace {

constexpr float kSteadyStepEnd = 1.0e30f;

// A stop time that does not lie beyond the step end becomes the step end.
void apply_stop_time(const TrackingOptions& opt, FlowStep& fs) {
  if (opt.stop_time <= fs.step_end) {
    fs.step_end = opt.stop_time;
    fs.end_marker = kStopTimeInStep;
  }
}

// Every cell's IBOUND of the loaded step times its zone code, into the grid's IBOUND, which the
// tracking and the run summary read.
void mark_step_zones(RunData& run) { mark_zones(run.cells.IBOUND, run.zone, run.grid.IBOUND); }

}  // namespace

FlowStep load_reference_step(Session& s, RunData& run) {
  const TrackingOptions& opt = run.options;
  const int32_t iout = s.listing_unit();
  FlowStep fs;
  if (run.steps.STEADY != 0) {
    fs.step = 1;
    fs.step_end = kSteadyStepEnd;
  } else {
    fs.step = getstp(s.io, opt.reference_period, opt.reference_step, run.steps, iout);
    CbfStep header;
    if (readhq(s.io, run.flow.cbf, run.cells, run.steps, fs.step, kReadhqCumulativeStep, header, fs.first, fs.last) !=
        kCbfLoaded) {
      std::string line;
      fortran::put_free(line, "TIME STEP NOT FOUND IN COMPOSITE BUDGET FILE. STOP.");
      s.io.con.line(line);
      listing_line(s.io, iout, line);
      common::stop(common::kExitError);
    }
    listing_line(s.io, iout, "");
    listing_line(s.io, iout, " INITIAL BUDGET AND HEAD DATA READ FROM CBF FOR:");
    std::string line = "          PERIOD ";
    fortran::put_i(line, opt.reference_period, 4);
    line += "  STEP ";
    fortran::put_i(line, opt.reference_step, 5);
    line += "  (CUMULATIVE TIME STEP = ";
    fortran::put_i(line, fs.step, 6);
    line += ")";
    listing_line(s.io, iout, line);
    const float share = opt.direction == 1 ? opt.relative_time : 1.0f - opt.relative_time;
    fs.step_end = share * header.delt;
  }
  if (opt.direction == 1) flipq(run.cells);
  apply_stop_time(opt, fs);
  mark_step_zones(run);
  return fs;
}

bool load_next_step(Session& s, RunData& run, FlowStep& fs) {
  if (run.steps.STEADY != 0) return false;
  const int32_t next = run.options.direction == 1 ? fs.step - 1 : fs.step + 1;
  if (next < fs.first || next > fs.last) return false;
  const int32_t iout = s.listing_unit();
  CbfStep header;
  int32_t first = 0, last = 0;
  // A damaged block ends the tracking here; the particles tracked so far are still reported.
  if (readhq(s.io, run.flow.cbf, run.cells, run.steps, next, kReadhqCumulativeStep, header, first, last,
             CbfDamage::Returns) != kCbfLoaded) {
    listing_line(s.io, iout, " ERROR READING COMPOSITE BUDGET FILE:");
    std::string line = "          CUMULATIVE TIME STEP = ";
    fortran::put_i(line, next, 6);
    listing_line(s.io, iout, line);
    return false;
  }
  fs.step = next;
  std::string line = " NEW AQUIVEX TIME STEP: DATA READ FROM CBF; CUMULATIVE TIME STEP = ";
  fortran::put_i(line, next, 6);
  listing_line(s.io, iout, line);
  if (run.options.direction == 1) flipq(run.cells);
  fs.step_end += header.delt;
  apply_stop_time(run.options, fs);
  mark_step_zones(run);
  return true;
}

}  // namespace partrack
