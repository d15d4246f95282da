// getreq: the next requested time point (time-series output and stopping particles at given
// times), from a constant interval or read from the time-point file.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

inline constexpr float kNoTimePoint = 1.0E+29f;

// `active` 1: time points wanted. `mode` 0: the time point grows by `interval`; 1: the next record
// of the time-point file on unit `unit`, times `scale`. `index` is the 1-based number of the point
// wanted; past `npoints` (or with time points off) the time point becomes 1.0E+29 and `active` 0.
// An unreadable time-point file stops the run with a message naming the unit and the file, and so
// does a point of the file before the point reached (`tpoint` on entry; 0 for the first point):
// equal points are taken, decreasing ones would track back in time.
void getreq(common::Io& io, int32_t& active, int32_t mode, int32_t npoints, int32_t index, float interval,
            float scale, float& tpoint, int32_t unit);

}  // namespace partrack
