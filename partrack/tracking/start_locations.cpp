// read_start_locations: the particles of a starting-locations file, a plain file or an endpoint
// file of an earlier run, each location checked (getijk) against the heads of the step in which
// it is released and stored with its start record.
#include "partrack/tracking/start_locations.h"

#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/tracking/getijk.h"
#include "partrack/tracking/start_file.h"

namespace partrack {

// Fills the particle arrays and work file from one starting-locations file, replacing particles
// already held. The file type found by slftyp picks the line reader, and each location then passes
// a time check, the loading of its step's heads and a cell check before it is stored. A location
// that fails a check is skipped without using up a particle number. The run stops if none is left.
int32_t read_start_locations(common::Io& io, const LocationFileSettings& set, const TrackingOptions& opt,
                             const GridModel& g, const TimeStepTable& t, CellFlowSet& f, StepLoader* loader,
                             ParticleState& ps) {
  const int32_t iout = set.listing_unit;
  listing_line(io, iout, "  ");
  std::string text;
  fortran::put_free(text, "STARTING LOCATIONS NOW BEING READ FROM FILE...");
  listing_line(io, iout, text);

  ps.clear();
  int32_t code = 0;
  const int32_t type = slftyp(io, set.unit, iout, code);
  LocationReader reader{set.unit, iout, {}};
  ReleaseStep steps(t, opt.reference_time, loader);
  Location loc;
  // Once the maximum is reached, further lines stay unread and no message says so.
  while (ps.count() < ps.maximum) {
    if (type == kEndpointLocations) {
      if (!epsloc(io, reader, code, g, loc)) break;
    } else {
      if (!read_location_line(io, reader, loc)) break;
      // Only a line with a seventh word is tested. With stop_time 100 and direction 0, TR 99.5 is
      // kept and TR 100 skipped; any other direction accepts only TR 0.
      if (reader.timed && ((loc.TR != 0.0f && opt.direction != 0) || !(loc.TR < opt.stop_time))) continue;
    }
    // Must come before getijk, which reads the heads in f that the loader may just have replaced.
    if (!steps.prepare(loc.TR)) continue;
    if (!getijk(loc, g, f.HEAD, set.HNOFLO)) continue;
    const int32_t n = ps.add(loc.J, loc.I, loc.K, loc.x, loc.y, loc.z);
    const size_t p = static_cast<size_t>(n - 1);
    ps.start_cell[p] = g.node(loc.J, loc.I, loc.K);
    // TR 0 starts the particle at once; any other time leaves it waiting for releas, which reads
    // TR back from the start record.
    ps.T[p] = loc.TR == 0.0f ? kReleased : kNotReleased;
    write_start_record(io, set.work_unit, n,
                       StartRecord{loc.x, loc.y, loc.z, loc.TR == 0.0f ? kCodeReleased : kCodePending, loc.TR, 0});
  }

  text.clear();
  fortran::put_free(text, " STARTING LOCATIONS HAVE BEEN READ FROM FILE");
  listing_line(io, iout, text);
  if (ps.count() == 0) {
    text.clear();
    fortran::put_free(text, " NUMBER OF VALID PARTICLES = 0. RUN STOPPED.");
    listing_line(io, iout, text);
    common::stop(common::kExitError);
  }
  text.assign(" NUMBER OF VALID PARTICLES =");
  fortran::put_i(text, ps.count(), 10);
  listing_line(io, iout, text);
  return ps.count();
}

}  // namespace partrack
