// hqdata: the flow data of a run set up as the dialogue chose: read straight from the flow
// model's files (steady-state runs), taken from an existing composite budget file, or gathered
// step by step into a new one (rsetib, heads, flows, makehq), after which the first stored step
// is loaded.
#include <cstdlib>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/free_record.h"
#include "partrack/input/listing.h"
#include "partrack/input/urword.h"
#include "partrack/model/time_steps.h"
#include "partrack/rundef/flow_data.h"

namespace partrack {

namespace {

constexpr size_t kRangeLine = 133;  // the step-range line: 132 characters and urword's blank

void both(Session& s, std::string_view text) {
  s.io.con.line(text);
  listing_line(s.io, s.listing_unit(), text);
}

[[noreturn]] void stop_with(Session& s, std::string_view text, bool console = false) {
  if (console) s.io.con.line(text);
  listing_line(s.io, s.listing_unit(), text);
  common::stop(common::kExitError);
}

// The first and last cumulative step to store, from the step-range line of the main data file.
void step_range(Session& s, const TimeStepTable& t, int32_t main_unit, int32_t& s1, int32_t& s2) {
  std::string line;
  read_free_record(s.io, main_unit, kRangeLine, line);
  int32_t v[4] = {};
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  for (int32_t& x : v) urword(s.io, line, icol, istart, istop, kInteger, x, r, s.listing_unit(), main_unit);
  int32_t kper1 = v[0], kstp1 = v[1], kper2 = v[2], kstp2 = v[3];
  if (kper2 > t.NPER) {
    kper2 = t.NPER;
    kstp2 = t.NSTEP[static_cast<size_t>(kper2 - 1)];
  }
  if (kper2 >= 1 && kstp2 > t.NSTEP[static_cast<size_t>(kper2 - 1)]) kstp2 = t.NSTEP[static_cast<size_t>(kper2 - 1)];
  s1 = getstp(s.io, kper1, kstp1, t, s.listing_unit());
  s2 = getstp(s.io, kper2, kstp2, t, s.listing_unit());
  if (s1 < 1 || s2 < s1) {
    // A range that stores nothing cannot give the tracking any flow data.
    std::string msg = " INVALID TIME STEP RANGE FOR THE COMPOSITE BUDGET FILE: PERIOD";
    fortran::put_free(msg, static_cast<int64_t>(v[0]));
    msg += " STEP";
    fortran::put_free(msg, static_cast<int64_t>(v[1]));
    msg += " TO PERIOD";
    fortran::put_free(msg, static_cast<int64_t>(v[2]));
    msg += " STEP";
    fortran::put_free(msg, static_cast<int64_t>(v[3]));
    msg += ". STOP.";
    stop_with(s, msg, true);
  }
}

// Heads and budget terms of one step into f, from a freshly restored IBOUND.
void read_step(Session& s, FlowData& d, const GridModel& g, CellFlowSet& f, int32_t kper, int32_t kstp,
               int32_t steady) {
  rsetib(f.IBOUND, g.IBOUND);
  heads(s.io, d.head, f, g.LAYCON, kper, kstp);
  flows(s.io, d.budget, f, g.DELR, g.DELC, kper, kstp, d.irchtp, d.ievttp, steady);
}

// Loads the reference step (checked against its header) or, while the reference step is not yet
// known (0), the first stored step.
void load_first(Session& s, FlowData& d, const TimeStepTable& t, CellFlowSet& f, int32_t ref_kper, int32_t ref_kstp) {
  CbfStep step;
  int32_t first = 0, last = 0;
  int32_t result;
  if (ref_kper > 0) {
    step.kper = ref_kper;
    step.kstp = ref_kstp;
    result = readhq(s.io, d.cbf, f, t, 0, kReadhqPeriodStep, step, first, last);
  } else {
    readhq(s.io, d.cbf, f, t, 0, kReadhqRange, step, first, last);
    result = readhq(s.io, d.cbf, f, t, first, kReadhqCumulativeStep, step, first, last);
  }
  if (result == kCbfNotPresent) stop_with(s, "TIME STEP NOT PRESENT IN COMPOSITE BUDGET FILE. STOP.");
  if (result == kCbfMismatch) stop_with(s, "TIME STEP INCONSISTENCY IN COMPOSITE BUDGET FILE. STOP.");
}

}  // namespace

void hqdata(Session& s, FlowData& d, const GridModel& g, const TimeStepTable& t, CellFlowSet& f, int32_t mode,
            const std::string& name, int32_t main_unit, int32_t ref_kper, int32_t ref_kstp) {
  const int32_t iout = s.listing_unit();
  d.budget.iout = iout;
  d.head.iout = iout;
  d.cbf.iout = iout;
  if (d.budget.unit == 0) d.budget.unit = std::abs(s.registry.unit_of("BUDGET"));
  if (d.head.binary_unit == 0) d.head.binary_unit = std::abs(s.registry.unit_of("HEAD(BINARY)"));
  if (d.head.text_unit == 0) d.head.text_unit = std::abs(s.registry.unit_of("HEAD"));
  f.resize(g.NCOL, g.NROW, g.NLAY);
  if (mode != kCbfReuse && (d.budget.unit == 0 || !s.io.units.is_open(d.budget.unit)))
    stop_with(s, " A BUDGET FILE MUST BE NAMED IN THE NAME FILE (TYPE \"BUDGET\") TO READ THE FLOW DATA. STOP.", true);

  if (mode != kCbfReuse && mode != kCbfBuild) {
    read_step(s, d, g, f, 1, 1, 1);
    return;
  }
  cbf_layout(s.io, d.cbf, g.NCOL, g.NROW, g.NLAY, g.LAYCON);

  if (mode == kCbfReuse) {
    if (!s.io.units.open(d.cbf.unit, name, common::OpenStatus::Old, common::Form::Direct, d.cbf.record_length)) {
      listing_line(s.io, iout, "ERROR OPENING COMPOSITE BUDGET FILE.");
      stop_with(s, "   FILE DOES NOT EXIST. STOP.");
    }
    const std::string dashes(61, '-');
    listing_line(s.io, iout, dashes);
    listing_line(s.io, iout, "FLOW AND HEAD DATA WILL BE READ FROM COMPOSITE BUDGET FILE...");
    listing_line(s.io, iout, dashes);
    load_first(s, d, t, f, ref_kper, ref_kstp);
    return;
  }

  // Building: the steps to store, the size check, then every step of the flow model in order.
  int32_t s1 = 1, s2 = 1;
  if (t.STEADY == 0) step_range(s, t, main_unit, s1, s2);
  if (cbfsiz(s, s1, s2, g.LAYCON, g.NROW, g.NCOL, g.NLAY, d.cbf.maxsiz)) {
    both(s, "RUN STOPPED. COMPOSITE BUDGET FILE SIZE TOO LARGE.");
    common::stop(common::kExitError);
  }
  if (!s.io.units.open(d.cbf.unit, name, common::OpenStatus::New, common::Form::Direct, d.cbf.record_length))
    stop_with(s, "ERROR OPENING COMPOSITE BUDGET FILE.");
  d.cbf.stored = 0;
  float elapsed = 0.0f;
  int32_t n = 0;
  const int32_t nper = t.STEADY != 0 ? 1 : t.NPER;
  for (int32_t kper = 1; kper <= nper && n < s2; ++kper) {
    const size_t p = static_cast<size_t>(kper - 1);
    const int32_t nstp = t.STEADY != 0 ? 1 : t.NSTEP[p];
    PeriodSteps steps(t.PERIODLEN[p], t.NSTEP[p], t.TSMULT[p]);
    for (int32_t kstp = 1; kstp <= nstp && n < s2; ++kstp) {
      ++n;
      const float delt = steps.length(kstp);
      elapsed += delt;
      if (n < s1) continue;  // the readers pass over earlier steps when a later one is asked for
      read_step(s, d, g, f, kper, kstp, t.STEADY != 0 ? 1 : t.ISSFLG[p]);
      makehq(s.io, d.cbf, f, CbfStep{kper, kstp, delt, elapsed, t.NSTEP[p]});
    }
  }
  write_cbf_record1(s.io, d.cbf);
  load_first(s, d, t, f, ref_kper, ref_kstp);
}

}  // namespace partrack
