// Groups A, B and D of the tracking dialogue: the stop time of a steady-state run; the reference
// time, stop time and flow-data source of a transient run; and the reference time resolved into
// its stress period, time step and relative time once the stress periods are known.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/model/time_steps.h"
#include "partrack/prompt/prompt.h"
#include "partrack/prompt/questions.h"
#include "partrack/rundef/flow_data.h"
#include "partrack/rundef/tracking_dialogue.h"

namespace partrack {

namespace {

constexpr size_t kCbfNameLength = 80;

// "ENTER: MAXIMUM TRACKING TIME & TIME UNITS CONVERSION FACTOR": the stop time in model units.
float ask_stop_time(Session& s, std::string_view label) {
  float v[2] = {};
  ask_reals(s, {"ENTER: MAXIMUM TRACKING TIME & TIME UNITS CONVERSION FACTOR"}, 2, v, label);
  return v[0] * v[1];
}

void steady_state_times(Session& s, TrackingOptions& opt) {
  opt.reference_period = 1;
  opt.reference_step = 1;
  opt.relative_time = 0.0f;
  opt.reference_time = 0.0f;
  opt.flow_data_option = kCbfNone;
  if (ask_yes(s, "DO YOU WANT TO STOP COMPUTING PATHS AFTER A SPECIFIED LENGTH OF TIME ?", "2.1.41"))
    opt.stop_time = ask_stop_time(s, "2.1.30");
}

void transient_times(Session& s, TrackingOptions& opt) {
  const int32_t how = ask_choice(s,
                                 {"DEFINE A REFERENCE TIME FOR RELEASING PARTICLES ...", "  SELECT AN OPTION:",
                                  "     1 = SPECIFY BY ENTERING A STRESS PERIOD AND TIME STEP",
                                  "     2 = SPECIFY BY ENTERING A VALUE OF SIMULATION TIME"},
                                 1, 2, "2.1.2A");
  if (how == 2) {
    float v[2] = {};
    ask_reals(s, {"  ENTER: REFERENCE TIME  &  TIME UNITS CONVERSION FACTOR"}, 2, v, "2.1.31");
    opt.reference_time = v[0] * v[1];
    opt.reference_period = 0;
    opt.reference_step = 0;
  } else {
    int32_t v[2] = {};
    ask_integers(s, {"  ENTER: STRESS PERIOD & TIME STEP "}, 2, v, "2.1.2");
    opt.reference_period = v[0];
    opt.reference_step = v[1];
    opt.relative_time =
        ask_real_in(s, {"  ENTER: RELATIVE TIME WITHIN TIME STEP", "         (VALUE FROM 0 TO 1)"}, 0.0f, 1.0f,
                    "2.1.32");
  }
  opt.stop_time = 1.0e30f;
  if (ask_yes(s, "STOP COMPUTING PATHS AT A SPECIFIED VALUE OF TRACKING TIME ?", "2.1.42"))
    opt.stop_time = ask_stop_time(s, "2.1.33");
  const int32_t source = ask_choice(s,
                                    {"SPECIFY AN OPTION FOR READING HEAD AND FLOW RATE DATA:",
                                     "  1 = READ STANDARD AQUIVEX UNFORMATTED FILES & GENERATE A",
                                     "      COMPOSITE BUDGET FILE", "  2 = READ FROM AN EXISTING COMPOSITE BUDGET FILE"},
                                    1, 2, "2.1.3");
  opt.flow_data_option = source == 1 ? kCbfBuild : kCbfReuse;
  const std::string& named = s.registry.deferred_name[UnitRegistry::kCbf];
  if (!trimmed(named).empty()) {
    opt.cbf_name = std::string(trimmed(named));
  } else {
    show_prompt(s, "ENTER A NAME FOR THE COMPOSITE BUDGET FILE (CBF):");
    getstr(s, opt.cbf_name, kCbfNameLength, 0, "2.1.36");
  }
}

void free_line(Session& s, std::string_view text, bool console) {
  std::string line;
  fortran::put_free(line, text);
  if (console) s.io.con.line(line);
  listing_line(s.io, s.listing_unit(), line);
}

}  // namespace

void ask_times_and_flow_data(Session& s, const TimeStepTable& t, TrackingOptions& opt) {
  if (t.STEADY != 0) {
    steady_state_times(s, opt);
  } else {
    transient_times(s, opt);
  }
}

void resolve_reference_time(Session& s, const TimeStepTable& t, TrackingOptions& opt) {
  int32_t ierr = kTimeOk;
  if (opt.reference_period > 0 && opt.reference_step > 0) {
    getabt(t, opt.relative_time, opt.reference_time, opt.reference_period, opt.reference_step, ierr);
  } else {
    float time = opt.reference_time;
    getps(t, time, opt.reference_period, opt.reference_step, ierr);
    if (ierr == kTimeOk) opt.relative_time = time;
  }
  // A period or step beyond the stress-period table is as far outside the simulation as a time
  // after its end: tracking would start from a reference time that was never resolved.
  if (ierr != kTimeOk) {
    free_line(s, "SPECIFIED STARTING TIME IS OUT OF RANGE. STOP.", true);
    common::stop(common::kExitError);
  }
  const int32_t iout = s.listing_unit();
  listing_line(s.io, iout, "");
  listing_line(s.io, iout, " REFERENCE TIME DATA:");
  std::string line = "     STRESS PERIOD =";
  fortran::put_i(line, opt.reference_period, 4);
  listing_line(s.io, iout, line);
  line = "     TIME STEP =";
  fortran::put_i(line, opt.reference_step, 4);
  listing_line(s.io, iout, line);
  line = "     RELATIVE TIME WITHIN TIME STEP = ";
  fortran::put_f(line, opt.relative_time, 7, 5);
  listing_line(s.io, iout, line);
  line = "     ABSOLUTE REFERENCE TIME = ";
  fortran::put_e(line, opt.reference_time, 13, 5);
  listing_line(s.io, iout, line);
  listing_line(s.io, iout, "");
}

}  // namespace partrack
