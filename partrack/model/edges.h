// The face coordinates of the grid: XEDGE from the column widths (x = 0 on the left face of
// column 1) and YEDGE from the row widths (y = 0 on the outer face of row NROW).
#pragma once

#include <span>

#include "partrack/model/grid_model.h"

namespace partrack {

// XEDGE(1) = DELR(1), XEDGE(J) = XEDGE(J-1) + DELR(J); YEDGE(NROW) = DELC(NROW),
// YEDGE(I) = YEDGE(I+1) + DELC(I). The edge arrays have the sizes of the width arrays.
void edges(std::span<const float> DELR, std::span<const float> DELC, std::span<float> XEDGE, std::span<float> YEDGE);

// The same on the grid record: sizes XEDGE and YEDGE and fills them.
void edges(GridModel& grid);

}  // namespace partrack
