// The discharge mark: for one time step, a cell that discharges water inside itself (a net
// internal sink, or a constant-head cell whose flow leaves the grid) has its IBOUND code
// multiplied by kDischargeMark. The codes of the main data file stay below the mark in magnitude,
// so a marked code is told by its magnitude alone, and the code comes back by integer division.
// Every reader and writer of the mark uses these helpers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "partrack/model/cell_flow_set.h"

namespace partrack {

inline constexpr int32_t kDischargeMark = 1000;

// Written without abs, so that any stored code (the most negative integer too) is safe.
inline bool discharge_marked(int32_t code) { return code >= kDischargeMark || code <= -kDischargeMark; }

// Marks the cell once: a code already marked stays as it is (a second multiplication would
// overflow and lose the code). An inactive cell (0) stays 0.
inline void mark_discharge(int32_t& code) {
  if (!discharge_marked(code)) code *= kDischargeMark;
}

// The code without its mark, with its sign (the division truncates toward zero).
inline int32_t unmarked(int32_t code) { return discharge_marked(code) ? code / kDischargeMark : code; }

// The zone of a code: its magnitude without the mark.
inline int32_t zone_of(int32_t code) {
  const int32_t u = unmarked(code);
  return u < 0 ? -u : u;
}

// An internal source (q > 0) or sink (q < 0) of cell c: added to QSS; a sink marks the cell.
inline void add_internal_flow(CellFlowSet& f, size_t c, float q) {
  if (q < 0.0f) mark_discharge(f.IBOUND[c]);
  f.QSS[c] += q;
}

}  // namespace partrack
