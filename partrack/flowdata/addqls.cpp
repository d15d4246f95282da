// addqls: one list-form budget term (methods 2 and 5). Each entry's flow goes to QSS as an
// internal source/sink, or onto the cell face that its IFACE value names when that face is a
// boundary face; IFACE < 0 spreads it over the cell's lateral boundary faces.
#include <cmath>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/flowdata/budget.h"
#include "partrack/flowdata/budget_data.h"
#include "partrack/input/listing.h"
#include "partrack/model/discharge_mark.h"

namespace partrack {

namespace {

void addqls_read_error(common::Io& io, const BudgetReader& r, int32_t last_node) {
  std::string line;
  fortran::put_free(line, std::string_view(" ADDQLS -- error reading CBC budget file"));
  fortran::put_free(line, static_cast<int64_t>(last_node));
  listing_line(io, r.iout, line);
  common::stop(common::kExitError);
}

// The IFACE value truncated toward zero; values that are no face number at all (NaN, huge) fall
// into the ranges that mean "internal" (0) or "lateral faces" (-1) without an undefined conversion.
int32_t face_number(float v) {
  if (!(std::fabs(v) < 100.0f)) return std::isnan(v) ? 0 : (v < 0.0f ? -1 : 0);
  return static_cast<int32_t>(v);
}

}  // namespace

void addqls(common::Io& io, BudgetReader& r, const BudgetTerm& term, CellFlowSet& f, const std::vector<float>& delr,
            const std::vector<float>& delc) {
  const int32_t ncol = f.NCOL, nrow = f.NROW;
  const size_t ncell = f.HEAD.size();
  ListEntryReader list(io, r, term, addqls_read_error);
  int32_t node;
  const float* v;
  while (list.next(node, v)) {
    check_node(io, r, term, node, ncell);
    const float q = v[0];
    const int32_t n0 = node - 1;
    const int32_t k = n0 / (ncol * nrow) + 1;
    const int32_t rem = n0 - (k - 1) * ncol * nrow;
    const int32_t i = rem / ncol + 1;
    const int32_t j = rem - (i - 1) * ncol + 1;
    const int32_t face = term.iface > 0 ? face_number(v[term.iface - 1]) : 0;
    const size_t c = static_cast<size_t>(n0);
    if (face < 0) {
      fluxbc(q, f, delr, delc, j, i, k);
      continue;
    }
    if (face >= 1 && face <= 6 && factyp(io, r.iout, f, face, j, i, k, term.name) == 1) {
      switch (face) {
        case 1: f.QX[f.qx(j, i, k)] += q; break;
        case 2: f.QX[f.qx(j + 1, i, k)] -= q; break;
        case 3: f.QY[f.qy(j, i + 1, k)] += q; break;
        case 4: f.QY[f.qy(j, i, k)] -= q; break;
        case 5: f.QZ[f.qz(j, i, k + 1)] += q; break;
        default: f.QZ[f.qz(j, i, k)] -= q; break;
      }
      continue;
    }
    add_internal_flow(f, c, q);
  }
}

}  // namespace partrack
