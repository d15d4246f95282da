// The tracking of a run: time points and the starting step, the output headers, the particles
// released at time 0, then segment after segment (each ending at the step end, the next time
// point or the stop time) until no particle moves or tracking reaches its end.
#pragma once

#include <cstdint>

#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

// What the tracking leaves for the run summary.
struct TrackingEnd {
  int32_t last_tracked_step = 0;  // the step of the last flolin call
  float end_time = 0.0f;          // the last segment end
};

TrackingEnd track_particles(Session& s, RunData& run);

}  // namespace partrack
