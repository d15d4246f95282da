// factyp and fluxbc: whether a cell face lies on the boundary of the active flow domain (grid
// edge or inactive neighbour), and the spreading of a flow over a cell's lateral boundary faces.
#include <cmath>
#include <string>

#include "common/fortran_format.h"
#include "partrack/flowdata/budget.h"
#include "partrack/input/listing.h"
#include "partrack/model/discharge_mark.h"

namespace partrack {

namespace {

// True when face `face` of (j, i, k) is on the grid edge or its neighbour has IBOUND 0.
bool boundary_face(const CellFlowSet& f, int32_t face, int32_t j, int32_t i, int32_t k) {
  int32_t nj = j, ni = i, nk = k;
  switch (face) {
    case 1: if (j == 1) return true; nj = j - 1; break;
    case 2: if (j == f.NCOL) return true; nj = j + 1; break;
    case 3: if (i == f.NROW) return true; ni = i + 1; break;
    case 4: if (i == 1) return true; ni = i - 1; break;
    case 5: if (k == f.NLAY) return true; nk = k + 1; break;
    default: if (k == 1) return true; nk = k - 1; break;
  }
  return f.IBOUND[f.cell(nj, ni, nk)] == 0;
}

}  // namespace

int32_t factyp(common::Io& io, int32_t iout, const CellFlowSet& f, int32_t face, int32_t j, int32_t i, int32_t k,
               std::string_view name) {
  if (boundary_face(f, face, j, i, k)) return 1;
  std::string line = "FACE";
  fortran::put_i(line, face, 2);
  line += " OF (J,I,K) = ";
  fortran::put_i(line, j, 4);
  line += ",";
  fortran::put_i(line, i, 4);
  line += ",";
  fortran::put_i(line, k, 4);
  line += " IS NOT A BOUNDARY FACE. ";
  line += name;
  line += " FLOW TREATED AS SOURCE/SINK TERM";
  listing_line(io, iout, line);
  return 0;
}

void fluxbc(float q, CellFlowSet& f, const std::vector<float>& delr, const std::vector<float>& delc, int32_t j,
            int32_t i, int32_t k) {
  float weight[4];
  float w = 0.0f;
  for (int32_t face = 1; face <= 4; ++face) {
    const float width = face <= 2 ? delc[static_cast<size_t>(i - 1)] : delr[static_cast<size_t>(j - 1)];
    weight[face - 1] = boundary_face(f, face, j, i, k) ? width : 0.0f;
    w += weight[face - 1];
  }
  if (std::fabs(w) >= 1.0e-20f) {
    if (weight[0] != 0.0f) f.QX[f.qx(j, i, k)] += q * weight[0] / w;
    if (weight[1] != 0.0f) f.QX[f.qx(j + 1, i, k)] -= q * weight[1] / w;
    if (weight[2] != 0.0f) f.QY[f.qy(j, i + 1, k)] += q * weight[2] / w;
    if (weight[3] != 0.0f) f.QY[f.qy(j, i, k)] -= q * weight[3] / w;
    return;
  }
  const size_t c = f.cell(j, i, k);
  f.QSS[c] += q;
  // Not add_internal_flow: a spread flow of exactly 0 that found no boundary face marks the cell
  // too (q <= 0), as a constant-head cell without net flow is marked.
  if (q <= 0.0f) mark_discharge(f.IBOUND[c]);
}

}  // namespace partrack
