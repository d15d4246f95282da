// Synthetic tracking results on a real grid, written with partrack's own writers (filhdr,
// writep, writpl, writts): particles that start near the left edge at evenly spread rows and
// cross the grid to the right while sinking from the top layer to the bottom one, with points at
// every column face, points at time points (negative times) inside cells, and optionally their
// points split into time steps written step after step as a transient run writes them. Every
// value is rounded to the six significant digits the text forms hold, so that the three forms
// carry the same values. For tests and benchmarks of the programs that read these files.
#pragma once

#include <cstdint>
#include <string>

#include "partrack/model/grid_model.h"

namespace tracks {

struct TrackRecipe {
  int32_t particles = 5;
  int32_t min_points = 0;   // at least this many pathline points per particle (extra time points)
  int32_t steps = 1;        // time steps the points are split into (1: each particle's points together)
  int32_t time_points = 3;  // time-series file: time points 1..n (and the start, point 0)
  float speed = 1.0f;       // length per time
};

struct Files {
  std::string endpoint, pathline, timeseries;
};

// Writes <dir>/<base>.end, .path and .ts in `form` (partrack's form flag) on grid `g`.
Files write_tracks(const partrack::GridModel& g, const TrackRecipe& recipe, int32_t form, const std::string& dir,
                   const std::string& base);

// Reads a discretization file into `g` (no listing); false with a message when it cannot.
bool read_grid(const std::string& dis, partrack::GridModel& g, std::string& error);

}  // namespace tracks
