// flows: every budget term of one time step into the face flows, QSS and QSTO of a CellFlowSet.
// The storage, constant-head and face terms come first and in this order; every other term is a
// source/sink term added by addqls (lists) or addqar (arrays).
#include <algorithm>
#include <string>

#include "common/budget_layout.h"
#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/flowdata/budget.h"
#include "partrack/input/listing.h"
#include "partrack/model/discharge_mark.h"

namespace partrack {

namespace {

[[noreturn]] void out_of_order(common::Io& io, const BudgetReader& r) {
  listing_line(io, r.iout, "DATA IN AQUIVEX BUDGET FILE IS MISSING OR OUT OF ORDER. STOP");
  common::stop(common::kExitError);
}

void read_required(common::Io& io, BudgetReader& r, CellFlowSet& f, std::vector<float>& buff, int32_t kper,
                   int32_t kstp, BudgetTerm& term, std::string_view required) {
  if (rdbudg(io, r, buff, f.NCOL, f.NROW, f.NLAY, kper, kstp, term) != required) out_of_order(io, r);
}

}  // namespace

void flows(common::Io& io, BudgetReader& r, CellFlowSet& f, const std::vector<float>& delr,
           const std::vector<float>& delc, int32_t kper, int32_t kstp, int32_t irchtp, int32_t ievttp,
           int32_t steady) {
  const int32_t ncol = f.NCOL, nrow = f.NROW, nlay = f.NLAY;
  const size_t ncell = f.HEAD.size();
  std::fill(f.QSS.begin(), f.QSS.end(), 0.0f);

  std::string line = " READING FLOW PACKAGE BUDGET DATA FOR STRESS PERIOD ";
  fortran::put_i(line, kper, 4);
  line += " , TIME STEP ";
  fortran::put_i(line, kstp, 4);
  line += " ...";
  listing_line(io, r.iout, line);

  BudgetTerm& term = r.term;
  std::vector<float>& cells = r.cells;  // kept in the reader: nothing is allocated per step

  // Storage.
  if (steady != 0) {
    std::fill(f.QSTO.begin(), f.QSTO.end(), 0.0f);
  } else {
    read_required(io, r, f, f.QSTO, kper, kstp, term, kTermStorage);
  }

  // Constant head: QSS of every constant-head cell is its flow; outflowing ones are marked.
  read_required(io, r, f, cells, kper, kstp, term, kTermConstantHead);
  for (size_t c = 0; c < ncell; ++c) {
    if (f.IBOUND[c] < 0) {
      f.QSS[c] = cells[c];
      // A flow of exactly 0 marks the cell too (<= 0, where an internal term needs < 0).
      if (cells[c] <= 0.0f) mark_discharge(f.IBOUND[c]);
    }
  }

  // Right-face flows: QX(1) = 0, QX(J+1) = flow from J to J+1.
  if (ncol > 1) {
    read_required(io, r, f, cells, kper, kstp, term, kTermRightFace);
  } else {
    cells.assign(ncell, 0.0f);
  }
  for (int32_t k = 1; k <= nlay; ++k)
    for (int32_t i = 1; i <= nrow; ++i) {
      float* qx = &f.QX[f.qx(1, i, k)];
      const float* v = &cells[f.cell(1, i, k)];
      qx[0] = 0.0f;
      for (int32_t j = 0; j < ncol; ++j) qx[j + 1] = v[j];
    }

  // Front-face flows: QY(J,1) = 0, QY(J,I+1) = -(flow from row I to I+1).
  if (nrow > 1) {
    read_required(io, r, f, cells, kper, kstp, term, kTermFrontFace);
  } else {
    cells.assign(ncell, 0.0f);
  }
  for (int32_t k = 1; k <= nlay; ++k) {
    float* qy = &f.QY[f.qy(1, 1, k)];
    std::fill(qy, qy + ncol, 0.0f);
    for (int32_t i = 1; i <= nrow; ++i) {
      float* q = &f.QY[f.qy(1, i + 1, k)];
      const float* v = &cells[f.cell(1, i, k)];
      for (int32_t j = 0; j < ncol; ++j) q[j] = -v[j];
    }
  }

  // Lower-face flows: QZ(J,I,1) = 0, QZ(J,I,K+1) = -(flow from layer K to K+1).
  if (nlay > 1) {
    read_required(io, r, f, cells, kper, kstp, term, kTermLowerFace);
  } else {
    cells.assign(ncell, 0.0f);
  }
  const size_t layer = static_cast<size_t>(ncol) * static_cast<size_t>(nrow);
  std::fill(f.QZ.begin(), f.QZ.begin() + static_cast<std::ptrdiff_t>(layer), 0.0f);
  for (size_t c = 0; c < ncell; ++c) f.QZ[c + layer] = -cells[c];

  line.clear();
  fortran::put_free(line, std::string_view("   FLOW RATES BETWEEN CELLS HAVE BEEN READ"));
  listing_line(io, r.iout, line);

  // Every other term of the step.
  for (;;) {
    rdbdnm(io, r, kper, kstp, nlay, nrow, ncol, term);
    if (term.name == kEndData) return;
    if (term.name == kEarlyData) {
      listing_line(io, r.iout, "Budget file is out of sync. with VELTRAK");
      common::stop(common::kExitError);
    }
    if (common::method_has_nlist(term.method)) {
      addqls(io, r, term, f, delr, delc);
    } else {
      int32_t topopt = 0;
      if (term.name == kTermRecharge) topopt = irchtp;
      if (term.name == kTermEt) topopt = ievttp;
      addqar(io, r, term, f, topopt);
    }
  }
}

}  // namespace partrack
