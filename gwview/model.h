// The model a picture or export is drawn on: the grid of the discretization file (read by
// partrack's own reader) and, when the main data file is given, IBOUND and the zone codes (read
// by partrack's main-data record readers). The readers' listing lines are kept out of sight; when
// a reader stops, its last message lines are shown under a gwview line naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/io.h"
#include "partrack/model/grid_model.h"

namespace gwview {

struct ViewModel {
  partrack::GridModel grid;  // IBOUND: empty unless the main data file was read
  partrack::TimeStepTable steps;
  std::vector<int32_t> zone;  // zone code per cell (main data file), else empty
  std::string length_unit;    // "ft", "m", "cm" or empty (undefined)
  std::string time_unit;      // "seconds" ... "years" or empty

  bool has_ibound() const { return !grid.IBOUND.empty(); }
  double width() const { return grid.XEDGE.empty() ? 0.0 : grid.XEDGE.back(); }
  double height() const { return grid.YEDGE.empty() ? 0.0 : grid.YEDGE.front(); }
  // Faces of cell (J, I): x from x_left to x_right, y from y_low to y_high.
  double x_left(int32_t j) const { return j <= 1 ? 0.0 : grid.XEDGE[static_cast<size_t>(j - 2)]; }
  double x_right(int32_t j) const { return grid.XEDGE[static_cast<size_t>(j - 1)]; }
  double y_low(int32_t i) const { return i >= grid.NROW ? 0.0 : grid.YEDGE[static_cast<size_t>(i)]; }
  double y_high(int32_t i) const { return grid.YEDGE[static_cast<size_t>(i - 1)]; }
  // Top and bottom of layer K in cell (J, I); the confining bed below it runs from the layer's
  // bottom down to bed_bottom (equal to the bottom when there is none).
  double top(int32_t j, int32_t i, int32_t k) const { return grid.TOPELEV[grid.cell(j, i, k)]; }
  double bottom(int32_t j, int32_t i, int32_t k) const { return grid.BOTELEV[grid.cell(j, i, k)]; }
  double bed_bottom(int32_t j, int32_t i, int32_t k) const {
    return k < grid.NLAY ? grid.TOPELEV[grid.cell(j, i, k + 1)] : bottom(j, i, k);
  }
  // Elevation of local z in cell (J, I, K) over the cell's full thickness (no heads are read).
  double elevation(int32_t j, int32_t i, int32_t k, float zl) const;
};

// Reads the discretization file `dis` and, unless `main` is empty, the main data file.
void load_model(common::Io& io, const std::string& dis, const std::string& main, ViewModel& m);

}  // namespace gwview
