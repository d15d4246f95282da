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

class TrackingProgress;

struct Segment {
  float start = 0.0f, end = 0.0f;  // tracking times
  LimitCode limit_code = kLimitStepEnd;  // why it ends: the step end (or the stop time), a time point, both
  int32_t step = 1;                // cumulative step of the loaded flow data
  int32_t time_point = 1;          // number of the time point the segment may end at
  TrackingProgress* progress = nullptr;  // told of each particle advanced; null: no progress line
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

class SegmentThreads;

// Tracks every particle through `seg` in particle order. Returns the number of particles still
// moving, or still waiting for a later release; `last_tracked_step` becomes the segment's step
// when any particle was tracked. With `threads` (more than one thread) the particles are tracked
// on its threads; what the segment writes, and in which order, is the same.
int32_t track_segment(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out,
                      int32_t& last_tracked_step, SegmentThreads* threads = nullptr);

// ---- the pieces of one particle's segment, shared by the serial loop and the threads ----

// One particle (index p) through `seg` as the serial loop tracks it: release, flolin, the
// termination code and the time-series record, every record written at once.
void track_particle(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out, size_t p,
                    int32_t& active, int32_t& last_tracked_step);

// The particle's entries for flolin, at working time `time`, and their return into the arrays.
TrackedParticle entries_of(const ParticleState& ps, size_t p, float time);
void store_entries(ParticleState& ps, size_t p, const TrackedParticle& t);

// The time-series record of particle p at `time`, from its entries in the arrays.
void time_series_record(RecordFile& out, int32_t time_point, const ParticleState& ps, size_t p, float time,
                        int32_t step);

// The termination code of a tracking status (<= 0) in cumulative step `step`.
int32_t termination_code(TrackStatus status, int32_t step);

// Whether the segment ends at a requested time point (time-series records are written there).
inline bool ends_at_time_point(const Segment& seg) {
  return seg.limit_code == kLimitTimePoint || seg.limit_code == kLimitBoth;
}

}  // namespace partrack
