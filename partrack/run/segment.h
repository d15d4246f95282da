// One tracking segment of every particle: waiting particles released when the segment holds their
// release time (forward tracking), moving ones advanced with flolin to the segment end, stopped
// ones given their termination code, and the time-series records of a segment that ends at a time
// point. Also the start of tracking for the particles released at time 0.
#pragma once

#include <cstdint>

#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"
#include "partrack/tracking/flolin.h"
#include "partrack/tracking/pathline_sink.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

struct Segment {
  float start = 0.0f, end = 0.0f;  // tracking times
  LimitCode limit_code = kLimitStepEnd;  // why it ends: the step end (or the stop time), a time point, both
  int32_t step = 1;                // cumulative step of the loaded flow data
  int32_t time_point = 1;          // number of the time point the segment may end at
};

// Where the segment's records go: the pathline points (pathline mode) and the time-series file
// (time-series mode); null when not written.
struct SegmentOutput {
  PathlineSink* pathline = nullptr;
  RecordFile* time_series = nullptr;
};

// Particles released at time 0 (T = -1.0 before any tracking): their elevation from the local z,
// their start records rewritten with `step` as release step, and in time-series mode a record with
// time point 0 at time 0.
void start_released_particles(Session& s, RunData& run, int32_t step, RecordFile* time_series);

// Tracks every particle through `seg` in particle order. Returns the number of particles still
// moving, or still waiting for a later release; `last_tracked_step` becomes the segment's step
// when any particle was tracked.
int32_t track_segment(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out,
                      int32_t& last_tracked_step);

}  // namespace partrack
