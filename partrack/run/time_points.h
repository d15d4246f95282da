// The requested time points of a run: a constant interval or the values of the time-point file,
// walked one at a time as the tracking reaches them (time-series records, and the segment ends of
// pathline runs that want locations at given times).
#pragma once

#include <cstdint>

#include "common/io.h"
#include "partrack/model/tracking_options.h"

namespace partrack {

struct TimePoints {
  int32_t active = 0;      // 1 while time points are wanted and left
  int32_t source = 0;      // 0 constant interval, 1 the time-point file
  int32_t count = 0;       // number of time points
  int32_t index = 1;       // number of the next time point
  float interval = 0.0f;   // the constant interval (already in model time units)
  float factor = 1.0f;     // the time-point file's factor
  float next = 0.0f;       // tracking time of the next time point; 1.0E+29 when there is none
  int32_t unit = 0;        // the time-point file's unit
};

// The time points of `opt`: for the time-point file its first record (number of points, factor) is
// read from `unit`, then the first point is found. A first record that cannot be read stops the run
// with the message of an unreadable time-point file.
TimePoints first_time_point(common::Io& io, const TrackingOptions& opt, int32_t unit);

// The point after the one just reached.
void next_time_point(common::Io& io, TimePoints& tp);

}  // namespace partrack
