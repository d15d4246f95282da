// Elevation of a particle from its local z (zcalc) and the saturated top of a cell, the two
// conversions between local z and elevation that every tracking routine relies on.
#pragma once

#include <cstdint>

#include "common/units.h"
#include "partrack/model/grid_model.h"

namespace partrack {

// Saturated top TS of a cell: the head for LAYCON 1; the lesser of head and top for LAYCON 2 or
// more; the top elevation for any other layer type.
inline float saturated_top(float head, int32_t laycon, float top) {
  if (laycon == 1) return head;
  if (laycon >= 2 && head < top) return head;
  return top;
}

// The same for cell (J, I, K) of the grid, with HEAD the NCOL x NROW x NLAY head array.
inline float saturated_top(const GridModel& g, const float* HEAD, int32_t J, int32_t I, int32_t K) {
  const size_t c = g.cell(J, I, K);
  return saturated_top(HEAD[c], g.LAYCON[static_cast<size_t>(K - 1)], g.TOPELEV[c]);
}

// Elevation of local z ZL in cell (J, I, K), without the bottom-layer check of zcalc.
inline float zcalc_elevation(float ZL, int32_t J, int32_t I, int32_t K, float head, const GridModel& g) {
  const size_t c = g.cell(J, I, K);
  if (ZL >= 0.0f) {
    const float ts = saturated_top(head, g.LAYCON[static_cast<size_t>(K - 1)], g.TOPELEV[c]);
    return ZL * ts + (1.0f - ZL) * g.BOTELEV[c];
  }
  const size_t below = c + static_cast<size_t>(g.NCOL) * static_cast<size_t>(g.NROW);  // (J, I, K+1)
  return (1.0f + ZL) * g.BOTELEV[c] - ZL * g.TOPELEV[below];
}

// Elevation of local z ZL in cell (J, I, K) whose head is `head`: linear from the cell bottom
// (ZL = 0) to the saturated top (ZL = 1), and for ZL < 0 linear through the confining bed below
// layer K (ZL = -1 at the top of layer K+1). A negative ZL in the bottom layer writes
// " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION" to the listing unit and ends the run.
float zcalc(float ZL, int32_t J, int32_t I, int32_t K, float head, const GridModel& g, common::UnitTable& units,
            int32_t listing_unit);

// zcalc's fatal case: " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION" to the listing unit
// (when it is open), then the run ends.
[[noreturn]] void stop_bed_below_bottom(common::UnitTable& units, int32_t listing_unit);

}  // namespace partrack
