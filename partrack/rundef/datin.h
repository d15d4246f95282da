// datin: the definition of a run. Reads the rest of the discretization file and the main data
// file, conducts the tracking-options dialogue around them, opens the output files, sets the
// flow data up, opens the particle work file and creates the particles.
#pragma once

#include <cstdint>

#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

// `run` comes from the start-up sizing with the grid dimensions, NCBD, NPER (in run.steps),
// LAYCBD, record 1 and the particle maximum; the discretization file is positioned after its
// confining-bed flags and the main data file after record 1. On return every record of `run` is
// complete, the particles are on the work file and the flow data of the last step loaded (the
// reference step, or the step of the last release checked) are in run.cells.
void datin(Session& s, RunData& run);

// Opens the endpoint file, and the pathline or time-series file of that output mode, in
// new-or-replaced mode: the name-file name when given, else the default ("endpoint", "pathline",
// "timesers", with ".bin" for unformatted output); unformatted for output format 2.
void open_output_files(Session& s, const TrackingOptions& opt);

// The particle work file's records of `bytes` bytes on a platform that counts direct-access record
// lengths in units of `unit` bytes: a unit other than 1 that does not divide the record writes
// "RECORD LENGTH NOT EQUAL TO EVEN MULTIPLE OF 2. STOP." to the listing file and stops.
void check_work_record_length(Session& s, int64_t bytes, int32_t unit);

}  // namespace partrack
