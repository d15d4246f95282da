// XEDGE and YEDGE from the column and row widths.
#include "partrack/model/edges.h"

#include <stdexcept>

namespace partrack {

void edges(std::span<const float> DELR, std::span<const float> DELC, std::span<float> XEDGE, std::span<float> YEDGE) {
  if (XEDGE.size() != DELR.size() || YEDGE.size() != DELC.size())
    throw std::logic_error("edges: edge and width arrays differ in size");
  float x = 0.0f;
  // A running sum: widths 10, 20, 30 give edges 10, 30, 60.
  for (size_t j = 0; j < DELR.size(); ++j) XEDGE[j] = x = x + DELR[j];
  float y = 0.0f;
  // Sums from the last row back to the first, since y grows toward row 1: widths 10, 20, 30 give
  // 60, 50, 30.
  for (size_t i = DELC.size(); i-- > 0;) YEDGE[i] = y = y + DELC[i];
}

void edges(GridModel& grid) {
  // Sizing comes first, as the span form throws on unequal sizes.
  grid.XEDGE.assign(grid.DELR.size(), 0.0f);
  grid.YEDGE.assign(grid.DELC.size(), 0.0f);
  edges(grid.DELR, grid.DELC, grid.XEDGE, grid.YEDGE);
}

}  // namespace partrack
