// The run summary: one last pass over the particles when tracking is over. Each particle is put in
// its termination category and written to the endpoint file; the first 1000 get a status line in
// the listing file when the summary was asked for; travel-time statistics and the particle counts
// are reported on the console (unless silent) and in the listing file.
#pragma once

#include <cstdint>

#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

// The summary of `run`, whose grid IBOUND holds the zone marks of the last loaded step.
// `status_lines`: the answer to the summary question; `last_tracked_step`: the step of the last
// tracking call, the step of the code 10*s given to particles still moving.
void run_summary(Session& s, const RunData& run, bool status_lines, int32_t last_tracked_step);

}  // namespace partrack
