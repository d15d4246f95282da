// The time step whose flow data the tracking works on: the reference step loaded from the
// composite budget file (or the one step of a steady-state run), each later step (earlier, when
// tracking backward) loaded as the tracking reaches its boundary, and what every loaded step gets
// before particles move in it: reversed face flows for backward tracking and the zone marks.
#pragma once

#include <cstdint>

#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

// End marker of the tracking: running; the step end has been replaced by the stop time; finished.
inline constexpr int32_t kRunning = 0, kStopTimeInStep = -1, kFinished = 1;

struct FlowStep {
  int32_t step = 1;                   // cumulative step whose flow data are loaded
  int32_t first = 1, last = 1;        // first and last cumulative step of the composite budget file
  float step_end = 0.0f;              // tracking time at which the loaded step ends (or the stop time)
  int32_t end_marker = kRunning;
};

// The starting step: a transient run's reference step loaded from the composite budget file, with
// the listing lines that name it (a step missing from the file stops the run with "TIME STEP NOT
// FOUND IN COMPOSITE BUDGET FILE. STOP."), its end at the reference time's share of the step in
// the tracking direction; a steady-state run's step 1, ending at 1.0E+30. Face flows reversed for
// backward tracking; a stop time not beyond the step end becomes the step end; the zone marks.
FlowStep load_reference_step(Session& s, RunData& run);

// The step after the loaded one in the tracking direction, at a step boundary. False when tracking
// ends there: a steady-state run, a step outside the stored range, or a step that cannot be read
// (with the listing lines "ERROR READING COMPOSITE BUDGET FILE:" and its number). Otherwise the
// listing line of the new step, reversed face flows for backward tracking, the step end grown by
// the step's length (cut to the stop time) and the zone marks.
bool load_next_step(Session& s, RunData& run, FlowStep& fs);

}  // namespace partrack
