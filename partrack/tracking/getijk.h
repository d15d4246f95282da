// A starting location checked against the grid and converted to the tracking's conventions
// (getijk): cell indices validated or found, x and y made global and moved inside their cell,
// z kept local, and the cell's head checked against the dry and inactive marks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "partrack/model/grid_model.h"

namespace partrack {

// Coordinate modes of x, y and z: the value is local (0 to 1 across the cell; for z, -1 to 0 in
// the confining bed below the layer); global with the cell index given; global with the cell
// index to be found.
inline constexpr int32_t kModeLocal = 0, kModeGlobal = 1, kModeFind = 2;

// One starting location as a file line (or an endpoint record) gives it.
struct Location {
  int32_t J = 0, I = 0, K = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  std::array<int32_t, 3> mode{};  // coordinate modes of x, y and z
  float TR = 0.0f;                // release time (tracking time)
};

// Checks `loc` and converts it in place: on acceptance J, I, K are a cell of the grid, x and y
// global coordinates inside it and z the local z. Returns false when the location is rejected
// (indices outside the grid, a value outside its column, row or the grid, an elevation mode for
// z, or a dry or inactive cell); nothing outside the arrays is read whatever the location holds.
// HEAD is the NCOL x NROW x NLAY head array of the flow data loaded.
bool getijk(Location& loc, const GridModel& g, const std::vector<float>& HEAD, float HNOFLO);

}  // namespace partrack
