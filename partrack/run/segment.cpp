// The particle loop of a tracking segment, and the start of the particles released at time 0.
// Each particle's motion (flolin on its own entries, with the step's read-only grid and flows)
// is separate from the work-file and output records that follow it in particle order.
#include "partrack/run/segment.h"

#include "partrack/model/output_records.h"
#include "partrack/run/progress.h"
#include "partrack/run/segment_threads.h"
#include "partrack/tracking/flolin.h"
#include "partrack/tracking/releas.h"
#include "partrack/tracking/writts.h"
#include "partrack/tracking/zcalc.h"

namespace partrack {

// The particle number is the index plus one, so index 0 is particle 1. T is the working time
// passed in, not ps.T, which marks a moving particle as released and holds no time for it.
TrackedParticle entries_of(const ParticleState& ps, size_t p, float time) {
  TrackedParticle t;
  t.number = static_cast<int32_t>(p) + 1;
  t.J = ps.J[p];
  t.I = ps.I[p];
  t.K = ps.K[p];
  t.X = ps.X[p];
  t.Y = ps.Y[p];
  t.Z = ps.Z[p];
  t.ZL = ps.ZL[p];
  t.T = time;
  t.start_cell = ps.start_cell[p];
  return t;
}

// T is left out on purpose: ps.T tells waiting, released and stopped particles apart, so the
// caller sets it only when the particle stops.
void store_entries(ParticleState& ps, size_t p, const TrackedParticle& t) {
  ps.J[p] = t.J;
  ps.I[p] = t.I;
  ps.K[p] = t.K;
  ps.X[p] = t.X;
  ps.Y[p] = t.Y;
  ps.Z[p] = t.Z;
  ps.ZL[p] = t.ZL;
  ps.start_cell[p] = t.start_cell;
}

void time_series_record(RecordFile& out, int32_t time_point, const ParticleState& ps, size_t p, float time,
                        int32_t step) {
  TimeSeriesRecord r;
  r.itp = time_point;
  r.ip = static_cast<int32_t>(p) + 1;
  r.j = ps.J[p];
  r.i = ps.I[p];
  r.k = ps.K[p];
  r.x = ps.X[p];
  r.y = ps.Y[p];
  r.z = ps.Z[p];
  r.zl = ps.ZL[p];
  r.t = time;
  r.kstp = step;
  writts(out, r);
}

// A stranded particle gets -1 whatever the step. Otherwise the step is in the tens: in step 12, a
// stop zone gives 122 and any other stop 121.
int32_t termination_code(TrackStatus status, int32_t step) {
  if (status == kStranded) return -1;
  return 10 * step + (status == kInStopZone ? 2 : 1);
}

void start_released_particles(Session& s, RunData& run, int32_t step, RecordFile* time_series) {
  ParticleState& ps = run.particles;
  const GridModel& g = run.grid;
  const int32_t iout = s.listing_unit();
  for (size_t p = 0; p < static_cast<size_t>(ps.count()); ++p) {
    if (ps.T[p] != kReleased) continue;
    const int32_t number = static_cast<int32_t>(p) + 1;
    // Z has to be set before the time-series record below, which copies it from the arrays.
    ps.Z[p] = zcalc(ps.ZL[p], ps.J[p], ps.I[p], ps.K[p], run.cells.HEAD[g.cell(ps.J[p], ps.I[p], ps.K[p])], g,
                    s.io.units, iout);
    StartRecord r = read_start_record(s.io, kWorkFileUnit, number, iout);
    r.step = step;
    write_start_record(s.io, kWorkFileUnit, number, r);
    if (time_series) time_series_record(*time_series, 0, ps, p, 0.0f, step);
  }
}

void track_particle(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out, size_t p,
                    int32_t& active, int32_t& last_tracked_step) {
  ParticleState& ps = run.particles;
  const TrackingOptions& opt = run.options;
  const int32_t iout = s.listing_unit();
  const int32_t number = static_cast<int32_t>(p) + 1;
  float time = seg.start;  // the particle's working time
  int32_t pending = 0;
  // Release comes before the tests of T below because it can change T and move the working time
  // on, so a particle released here is tracked in this same segment.
  if (opt.direction == 0 && ps.T[p] == kNotReleased) {
    const ReleaseSettings release{kWorkFileUnit, iout, run.record1.HNOFLO};
    pending = releas(s.io, number, ps, run.grid, run.cells, time, seg.end, seg.step, release);
  }
  if (ps.T[p] >= 0.0f) return;  // stopped in an earlier segment
  if (ps.T[p] == kNotReleased) {
    // A waiting particle counts as active only when releas reports its release as pending.
    if (pending == 1) ++active;
    return;
  }
  last_tracked_step = seg.step;
  const TrackingContext ctx{run.steps.STEADY, seg.step, iout, &s.io.units, out.pathline};
  TrackedParticle t = entries_of(ps, p, time);
  const TrackStatus status = flolin(t, seg.end, seg.limit_code, run.grid, run.cells, opt, ctx);
  // The arrays must hold the new position before the time-series record is taken from them.
  store_entries(ps, p, t);
  if (seg.progress) seg.progress->tracked(status <= 0);
  if (status > 0) {
    ++active;
  } else {
    // A stop time of zero or more makes later segments skip the particle.
    ps.T[p] = t.T;
    // Read afresh, so that a release written in this segment is kept when the code is added.
    StartRecord r = read_start_record(s.io, kWorkFileUnit, number, iout);
    r.code = termination_code(status, seg.step);
    write_start_record(s.io, kWorkFileUnit, number, r);
  }
  // A particle that stopped before the segment end gets no record: for a segment from 100 to 200,
  // a stop at 150 writes none, a stop at 200 does.
  if (out.time_series && ends_at_time_point(seg) && (status > 0 || t.T >= seg.end))
    time_series_record(*out.time_series, seg.time_point, ps, p, seg.end, seg.step);
}

int32_t track_segment(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out,
                      int32_t& last_tracked_step, SegmentThreads* threads) {
  // Threads are used only when the particles fill more than one chunk: with 4 threads, 1000
  // particles make chunks of 32 and are shared out, while 20 stay in the serial loop.
  if (threads && threads->worth_it(run.particles.count(), out.pathline != nullptr))
    return threads->track(s, run, seg, out, last_tracked_step);
  int32_t active = 0;
  const size_t n = static_cast<size_t>(run.particles.count());
  for (size_t p = 0; p < n; ++p) track_particle(s, run, seg, out, p, active, last_tracked_step);
  return active;
}

}  // namespace partrack
