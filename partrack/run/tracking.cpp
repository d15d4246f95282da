// The segment loop of the tracking: the particles advance together, segment by segment, with the
// flow data of one time step loaded once for all the segments inside it.
#include "partrack/run/tracking.h"

#include <memory>
#include <optional>

#include "partrack/model/defaults.h"
#include "partrack/run/flow_step.h"
#include "partrack/run/progress.h"
#include "partrack/run/segment.h"
#include "partrack/run/segment_threads.h"
#include "partrack/run/time_points.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/writpl.h"

namespace partrack {

namespace {

// The end of the segment that starts at seg.start: the step end (code 1), an earlier time point
// (code 2; a stop time found in the step is then looked for again at the next step boundary), or
// both at once (code 3).
void next_segment_end(const TimePoints& tp, FlowStep& fs, Segment& seg) {
  if (tp.next > fs.step_end) {
    seg.end = fs.step_end;
    seg.limit_code = kLimitStepEnd;
  } else if (tp.next < fs.step_end) {
    seg.end = tp.next;
    seg.limit_code = kLimitTimePoint;
    if (fs.end_marker == kStopTimeInStep) fs.end_marker = kRunning;
  } else {
    seg.end = fs.step_end;
    seg.limit_code = kLimitBoth;
  }
}

}  // namespace

TrackingEnd track_particles(Session& s, RunData& run) {
  const TrackingOptions& opt = run.options;
  const GridModel& g = run.grid;
  TrackingEnd end;

  TimePoints tp = first_time_point(s.io, opt, s.registry.deferred_unit[UnitRegistry::kTime]);
  FlowStep fs = load_reference_step(s, run);

  std::optional<RecordFile> time_series;
  if (opt.output_mode == 2) {
    const int32_t unit = s.registry.deferred_unit[UnitRegistry::kTimeSeries];
    filhdr(s.io, unit, kBanner, opt.output_format, opt.reference_time);
    time_series.emplace(s.io.units, unit, opt.output_format, g.NROW, g.NCOL);
  }
  RecordFile* ts = time_series ? &*time_series : nullptr;
  start_released_particles(s, run, fs.step, ts);

  Segment seg;
  seg.start = 0.0f;
  next_segment_end(tp, fs, seg);
  std::unique_ptr<PathlineFile> pathline;
  if (opt.output_mode == 1) {
    const int32_t unit = s.registry.deferred_unit[UnitRegistry::kPathline];
    filhdr(s.io, unit, kBanner, opt.output_format, opt.reference_time);
    pathline = std::make_unique<PathlineFile>(s.io.units.at(unit), opt.output_format, g.NROW, g.NCOL);
  }
  const SegmentOutput out{pathline.get(), ts};
  std::unique_ptr<SegmentThreads> threads;
  if (s.threads > 1) threads = std::make_unique<SegmentThreads>(s.threads);
  TrackingProgress progress(s.io.con, s.registry.silent != 0, run.particles.count());
  if (progress.shown()) seg.progress = &progress;

  for (int32_t segments = 1;; ++segments) {
    seg.step = fs.step;
    seg.time_point = tp.index;
    progress.segment(segments, seg.start, seg.end);
    const int32_t active = track_segment(s, run, seg, out, end.last_tracked_step, threads.get());
    progress.segment_done(active);
    end.end_time = seg.end;
    if (active == 0) break;
    if (fs.end_marker == kStopTimeInStep) {  // the stop time has been reached
      fs.end_marker = kFinished;
      break;
    }
    if (seg.limit_code == kLimitStepEnd || seg.limit_code == kLimitBoth) {
      if (!load_next_step(s, run, fs)) {
        fs.end_marker = kFinished;
        break;
      }
    }
    if (seg.limit_code == kLimitTimePoint || seg.limit_code == kLimitBoth) next_time_point(s.io, tp);
    const float ended = seg.end;
    const LimitCode code = seg.limit_code;
    seg.start = seg.end;
    next_segment_end(tp, fs, seg);
    // A steady-state run without a stop time before 1.0E+29 whose particles are still moving at
    // 1.0E+29 (the time given when no time point is left) would go on with segments of no length
    // there for ever: tracking ends, and those particles are reported as still active at 1.0E+29.
    if (code == kLimitTimePoint && seg.limit_code == kLimitTimePoint && seg.end == ended && tp.active == 0) {
      fs.end_marker = kFinished;
      break;
    }
  }

  progress.finish();
  if (fs.end_marker == kFinished) {
    ParticleState& ps = run.particles;
    for (float& T : ps.T)
      if (T < 0.0f && T != kNotReleased) T = end.end_time;
  }
  return end;
}

}  // namespace partrack
