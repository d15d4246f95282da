// The progress line of the tracking: while particles are tracked, one line on standard error,
// rewritten in place, with the segment, its tracking times, the particles still active and the
// particles tracked per second, for example
//    SEGMENT 3  TIME  1.0000E+02 TO  3.6500E+02  523456 ACTIVE  281234 PARTICLES/S
// It is shown only when standard error is a terminal and the run is not silent (Console::status),
// refreshed at most ten times a second, and cleared when tracking ends (or stops); none of it
// goes to a file, a pipe or the listing file.
//
// The driver loop tells it where a segment starts and what it ended with, and the particle loop
// calls tracked() after each particle it advanced: a countdown and, every few dozen particles, a
// look at the clock, so the particle loop pays next to nothing for it.
#pragma once

#include <cstdint>

#include "common/console.h"

namespace partrack {

class TrackingProgress {
 public:
  using Clock = double (*)();  // seconds on a clock that never goes back

  // For a run of `particles` particles (all of them active before tracking starts).
  TrackingProgress(common::Console& con, bool silent, int32_t particles, Clock clock = nullptr);
  ~TrackingProgress() { finish(); }
  TrackingProgress(const TrackingProgress&) = delete;
  TrackingProgress& operator=(const TrackingProgress&) = delete;

  bool shown() const { return on_; }

  // Segment `number` (from 1) tracks from `start` to `end`: the line shows it at once when the
  // last refresh is long enough ago (the first segment always).
  void segment(int32_t number, float start, float end);
  // The segment ended with `active` particles still moving or waiting for release.
  void segment_done(int32_t active) { active_ = active; }
  // One particle was advanced in the segment; `stopped` when it stopped there.
  void tracked(bool stopped) {
    if (!on_) return;
    ++tracked_;
    if (stopped) --active_;
    if (--countdown_ <= 0) tick();
  }
  // Tracking is over: the line is cleared and not shown again.
  void finish();

  static constexpr double kInterval = 0.1;       // seconds between refreshes at least
  static constexpr int32_t kParticlesPerLook = 64;  // particles between looks at the clock

 private:
  void tick();
  void draw(double now);

  common::Console& con_;
  Clock clock_;
  bool on_ = false;
  int32_t countdown_ = kParticlesPerLook;
  int32_t segment_ = 0;
  float start_ = 0.0f, end_ = 0.0f;
  int64_t active_ = 0, tracked_ = 0;
  double began_ = 0.0, last_ = 0.0;
};

}  // namespace partrack
