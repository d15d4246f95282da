// balnce: every active cell's budget error of one step, its summary and the list of the first
// cells over the tolerance.
#include "partrack/tracking/balnce.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "partrack/input/listing.h"
#include "partrack/tracking/cell_budget.h"

namespace partrack {

namespace {

// Scans the grid once, layer by layer, then reports: cell_budget supplies a cell's inflow and
// outflow, and the loop turns them into a percent error, tracks the largest one and collects cells
// over the tolerance as ListedError entries. The two summary lines are written even when no cell
// is over, and the detailed list goes to the listing unit alone.
struct ListedError {
  int32_t I, J, K;
  float percent, absolute;
};

}  // namespace

int32_t balnce(common::Io& io, const CellFlowSet& f, float HDRY, float tolerance, int32_t KPER, int32_t KSTP,
               int32_t STEADY, int32_t iout, bool silent) {
  int32_t count = 0;
  float emax = 0.0f;
  int32_t imax = 0, jmax = 0, kmax = 0;
  std::vector<ListedError> listed;
  for (int32_t K = 1; K <= f.NLAY; ++K)
    for (int32_t I = 1; I <= f.NROW; ++I)
      for (int32_t J = 1; J <= f.NCOL; ++J) {
        const size_t c = f.cell(J, I, K);
        // Dry cells are recognized by an exact match with HDRY, so the caller must pass the very
        // value stored in HEAD.
        if (f.IBOUND[c] <= 0 || f.HEAD[c] == HDRY) continue;
        const CellBudget b = cell_budget(f, J, I, K);
        const float d = b.TIN - b.TOUT;
        const float avg = 0.5f * (b.TIN + b.TOUT);
        // Also keeps the division below away from zero; such a cell can neither count nor be the
        // maximum.
        if (avg <= 1.0e-20f) continue;
        // Inflow 10 and outflow 8 give 2 over a mean of 9, or about 22.2 percent; a positive error
        // means more water enters than leaves.
        const float e = 100.0f * d / avg;
        if (std::fabs(e) > std::fabs(emax)) {  // strictly: the first of equal errors stays
          emax = e;
          imax = I;
          jmax = J;
          kmax = K;
        }
        if (std::fabs(e) > tolerance) {
          ++count;
          // Counting continues past the limit, so the summary stays exact while the list stays
          // bounded.
          if (count <= kBalnceListed) listed.push_back({I, J, K, e, d});
        }
      }

  static const fortran::Format transient("(1X,'PERIOD',I3,', STEP',I3,':',I6,' CELLS HAD ERRORS >',F9.4,'%')");
  static const fortran::Format steady("(1X,I6,' CELLS HAD ERRORS >',F9.4)");
  static const fortran::Format maximum("(3X,'MAXIMUM ERROR = ',F9.4,'% IN ROW',I5,' COL',I5,' LAYER',I5)");
  static const fortran::Format entry("(3I5,F9.4,E15.5)");
  std::string first, second;
  if (STEADY == 0) {
    transient(first, KPER, KSTP, count, tolerance);
  } else {
    steady(first, count, tolerance);
  }
  // The maximum is independent of the tolerance, so it can name a cell even when the count is 0.
  maximum(second, emax, imax, jmax, kmax);
  if (!silent) {
    io.con.line(first);
    io.con.line(second);
  }
  listing_line(io, iout, "");
  listing_line(io, iout, first);
  listing_line(io, iout, second);
  if (count == 0) return count;

  std::string line;
  fortran::put_free(line, " CELL-BY-CELL ERROR SUMMARY:  ROW  COLUMN  LAYER  ERROR(%)  ERROR(ABSOLUTE)");
  listing_line(io, iout, line);
  if (count > kBalnceListed) {
    line.clear();
    fortran::put_free(line, " (ONLY FIRST 500 ERRORS ARE LISTED)");
    listing_line(io, iout, line);
  }
  for (const ListedError& e : listed) {
    line.clear();
    entry(line, e.I, e.J, e.K, e.percent, e.absolute);
    listing_line(io, iout, line);
  }
  return count;
}

}  // namespace partrack
