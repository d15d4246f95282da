// celdat: the cell inspector's questions, the steps it loads, and one report per cell.
#include "partrack/rundef/celdat.h"

#include <string>
#include <string_view>

#include "common/fortran_format.h"
#include "partrack/input/listing.h"
#include "partrack/model/time_steps.h"
#include "partrack/prompt/prompt.h"
#include "partrack/rundef/cell_question.h"
#include "partrack/tracking/cell_report.h"

namespace partrack {

namespace {

// The inspector's help labels, as the help and response files carry them.
constexpr std::string_view kLabelStep = "5.7.1", kLabelCell = "5.7.2", kLabelAnother = "5.7.3";

}  // namespace

void celdat(Session& s, const GridModel& g, const TimeStepTable& t, std::span<const int32_t> zone, CbfFile& cbf,
            CellFlowSet& f) {
  const int32_t iout = s.listing_unit();
  const bool echo = !s.batch();
  std::string line;
  listing_line(s.io, iout, "");
  fortran::put_free(line, kCellReportRule);
  listing_line(s.io, iout, line);

  static const fortran::Format missing("(1X,'PERIOD ',I4,' STEP ',I4,' NOT INCLUDED IN CBF.')");
  ReportStep step;
  step.transient = t.STEADY == 0;
  // The cumulative step this call loaded last; -1 before the first, so that a period or step of
  // 0 (cumulative step 0, in no CBF) is also tried and reported missing.
  int32_t loaded = -1;
  for (;;) {
    int32_t ps[2] = {0, 0}, n = 0;
    if (step.transient) {
      show_prompt(s, "ENTER: STRESS PERIOD & TIME STEP NUMBER");
      geti(s, 2, ps, 0, 0, 0, kLabelStep);
      n = getstp(s.io, ps[0], ps[1], t, iout);
    }
    int32_t J = 0, I = 0, K = 0;
    get_cell_indices(s, "ENTER J I K COORDINATES OF CELL:  J   I   K", kLabelCell, g, J, I, K);
    bool available = true;
    if (step.transient && n != loaded) {
      // A step that cannot be loaded leaves `f` and `loaded` as they were, so asking for it again
      // tries again.
      CbfStep header{ps[0], ps[1]};
      int32_t first = 0, last = 0;
      if (readhq(s.io, cbf, f, t, n, kReadhqPeriodStep, header, first, last) == kCbfLoaded) {
        loaded = n;
        step.delt = header.delt;
      } else {
        available = false;
        line.clear();
        missing(line, ps[0], ps[1]);
        listing_line(s.io, iout, line);
        if (echo) s.io.con.line(line);
      }
    }
    if (available) {
      step.kper = ps[0];
      step.kstp = ps[1];
      cell_report(s.io, g, f, zone, J, I, K, step, iout, echo);
    }
    int32_t another = 0;
    yesno(s, " DO YOU WANT TO CHECK DATA FOR ANOTHER CELL ?", another, kLabelAnother);
    if (another == 0) return;
  }
}

}  // namespace partrack
