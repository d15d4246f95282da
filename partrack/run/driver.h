// driver: the simulation of one run, called once after the work-array layout: the run definition
// (datin), the flow-data checks, the tracking of the particles and the run summary.
#pragma once

#include "partrack/run/space.h"
#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

// The records of a run as the layout sizes them: the grid dimensions, NCBD, NPER, the
// confining-bed flags, record 1 of the main data file and the particle maximum; datin fills the
// rest.
RunData run_data_of(const WorkLayout& layout);

// Runs the job laid out by `layout` (the grid dimensions, record 1 of the main data file and the
// particle maximum of the start-up sizing). A run without particles stops after "NUMBER OF
// PARTICLES = 0. RUN STOPPED." (console in interactive runs, listing file in batch runs).
void driver(Session& s, const WorkLayout& layout);

}  // namespace partrack
