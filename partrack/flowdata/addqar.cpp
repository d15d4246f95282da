// addqar: one array-form source/sink budget term (a full array, a layer-indicator array or a
// layer-1 array). Non-zero values are internal sources/sinks, or, with the top-face option, flows
// through the top face of cells whose top face is a boundary face.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/budget_layout.h"
#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/flowdata/budget.h"
#include "partrack/flowdata/budget_data.h"
#include "partrack/input/listing.h"
#include "partrack/model/discharge_mark.h"

namespace partrack {

namespace {

void addqar_read_error(common::Io& io, const BudgetReader& r) {
  std::string line;
  fortran::put_free(line, std::string_view(" ADDQAR -- error reading CBC budget file"));
  listing_line(io, r.iout, line);
  common::stop(common::kExitError);
}

void read_block(common::Io& io, BudgetReader& r, void* dst, size_t n) {
  if (io.units.at(r.unit).read_bytes(dst, n * 4) != common::IoStatus::Ok) addqar_read_error(io, r);
}

void add_one(common::Io& io, const BudgetReader& r, const BudgetTerm& term, CellFlowSet& f, int32_t topopt, float q,
             int32_t j, int32_t i, int32_t k) {
  if (topopt != 0 && factyp(io, r.iout, f, 6, j, i, k, term.name) == 1) {
    f.QZ[f.qz(j, i, k)] -= q;
    return;
  }
  add_internal_flow(f, f.cell(j, i, k), q);
}

}  // namespace

void addqar(common::Io& io, BudgetReader& r, const BudgetTerm& term, CellFlowSet& f, int32_t topopt) {
  const int32_t ncol = f.NCOL, nrow = f.NROW, nlay = f.NLAY;
  const size_t layer = static_cast<size_t>(ncol) * static_cast<size_t>(nrow);
  if (term.method != common::kMethodArray && term.method != common::kMethodCompactArray) {
    // One layer slab: layer-1 values (method 4) or layer numbers and values (method 3 and others).
    const bool with_layers = term.method != common::kMethodLayer1Array;
    r.values.resize(layer);
    if (with_layers) {
      r.layers.resize(layer);
      read_block(io, r, r.layers.data(), layer);
      common::le_fix(r.layers.data(), r.layers.size());
    }
    read_block(io, r, r.values.data(), layer);
    common::le_fix(r.values.data(), r.values.size());
    size_t c = 0;
    for (int32_t i = 1; i <= nrow; ++i)
      for (int32_t j = 1; j <= ncol; ++j, ++c) {
        const float q = r.values[c];
        if (q == 0.0f) continue;
        int32_t k = 1;
        if (with_layers) {
          k = r.layers[c];
          check_layer(io, r, term, k, nlay);
        }
        add_one(io, r, term, f, topopt, q, j, i, k);
      }
    return;
  }
  std::vector<float>& cells = r.cells;
  cells.resize(layer * static_cast<size_t>(nlay));
  read_block(io, r, cells.data(), cells.size());
  common::le_fix(cells.data(), cells.size());
  if (topopt == 0) {
    // Internal terms only: no face is looked at, so the cells are visited in storage order, a
    // block at a time; most terms are zero in nearly every cell, and a block of zeros is passed
    // over with one test of its bits (a -0.0 sets a bit and is then handled as the zero it is).
    constexpr size_t kBlock = 16;
    const size_t n = cells.size();
    for (size_t start = 0; start < n; start += kBlock) {
      const size_t end = std::min(n, start + kBlock);
      uint32_t any = 0;
      for (size_t c = start; c < end; ++c) {
        uint32_t bits;
        std::memcpy(&bits, &cells[c], 4);
        any |= bits;
      }
      if (any == 0) continue;
      for (size_t c = start; c < end; ++c) {
        const float q = cells[c];
        if (q != 0.0f) add_internal_flow(f, c, q);
      }
    }
    return;
  }
  size_t c = 0;
  for (int32_t k = 1; k <= nlay; ++k)
    for (int32_t i = 1; i <= nrow; ++i)
      for (int32_t j = 1; j <= ncol; ++j, ++c) {
        const float q = cells[c];
        if (q != 0.0f) add_one(io, r, term, f, topopt, q, j, i, k);
      }
}

}  // namespace partrack
