// The time points of a run: the time-point file's first record, then getreq for each point.
#include "partrack/run/time_points.h"

#include "common/array_input.h"
#include "common/fortran_format.h"
#include "partrack/tracking/getreq.h"

namespace partrack {

namespace {

// "number of time points, factor" as one free-format record.
void read_first_record(common::Io& io, TimePoints& tp) {
  common::UnitFile* f = io.units.find(tp.unit);
  if (!f) common::array_input_stop(io, 0, "TIME POINTS", tp.unit, common::IoStatus::Error);
  fortran::UnitLineSource src(*f);
  const fortran::ReadStatus st = fortran::read_free(src, {&tp.count, &tp.factor});
  if (st != fortran::ReadStatus::Ok)
    common::array_input_stop(io, 0, "TIME POINTS", tp.unit,
                             st == fortran::ReadStatus::End ? common::IoStatus::End : common::IoStatus::Error);
}

}  // namespace

TimePoints first_time_point(common::Io& io, const TrackingOptions& opt, int32_t unit) {
  TimePoints tp;
  tp.active = opt.time_points_wanted;
  tp.source = opt.time_point_source;
  tp.interval = opt.time_interval;
  tp.count = opt.max_time_points;
  tp.unit = unit;
  if (tp.active == 1 && tp.source == 1) read_first_record(io, tp);
  getreq(io, tp.active, tp.source, tp.count, tp.index, tp.interval, tp.factor, tp.next, tp.unit);
  return tp;
}

void next_time_point(common::Io& io, TimePoints& tp) {
  ++tp.index;
  getreq(io, tp.active, tp.source, tp.count, tp.index, tp.interval, tp.factor, tp.next, tp.unit);
}

}  // namespace partrack
