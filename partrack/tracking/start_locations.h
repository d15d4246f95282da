// The particles read from a starting-locations file (a plain file or an endpoint file of an
// earlier run): every location checked against the heads of its release step and stored with
// its start record, up to the particle maximum; the listing lines before and after.
#pragma once

#include <cstdint>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/model/tracking_options.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/release_step.h"

namespace partrack {

// What the reading needs of the run besides the options, the grid and the flow data.
struct LocationFileSettings {
  int32_t unit = 96;  // the starting-locations file, open as text
  float HNOFLO = 0.0f;
  int32_t work_unit = kWorkFileUnit;
  int32_t listing_unit = 97;
};

// Writes "  " and "STARTING LOCATIONS NOW BEING READ FROM FILE..." to the listing file, clears
// `ps`, identifies the file (slftyp) and reads locations until the end of the list or the
// particle maximum. A plain line that gives a release time is skipped when that time is not 0
// and tracking is backward, or when it is not below opt.stop_time. In a transient run each
// release time's step
// (opt.reference_time + TR) is loaded into `f` through `loader` when it changes; a location in
// no time step is skipped, and so is one that getijk rejects. Then " STARTING LOCATIONS HAVE
// BEEN READ FROM FILE" and " NUMBER OF VALID PARTICLES =" I10 go to the listing file; with no
// valid particle " NUMBER OF VALID PARTICLES = 0. RUN STOPPED." and the stop. Returns the number
// of particles.
int32_t read_start_locations(common::Io& io, const LocationFileSettings& set, const TrackingOptions& opt,
                             const GridModel& g, const TimeStepTable& t, CellFlowSet& f, StepLoader* loader,
                             ParticleState& ps);

}  // namespace partrack
