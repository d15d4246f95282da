// getreq: advancing to the next time point.
#include "partrack/tracking/getreq.h"

#include <string>

#include "common/array_input.h"
#include "common/fortran_format.h"
#include "common/stop.h"

namespace partrack {

namespace {

// A time point of the file before the one reached (or, the first, before the start of tracking):
// the segments would run back in time, moving the particles backwards and writing records out of
// order. The message names the point, both times and the file.
[[noreturn]] void point_out_of_order(common::Io& io, int32_t unit, int32_t index, float point, float reached) {
  std::string msg = " TIME POINT ";
  msg += std::to_string(index);
  msg += " OF THE TIME-POINT FILE ON UNIT ";
  msg += std::to_string(unit);
  msg += " IS";
  fortran::put_e(msg, point, 13, 5);
  msg += index == 1 ? ", BEFORE THE START OF TRACKING (" : ", BEFORE THE TIME POINT BEFORE IT (";
  fortran::put_e(msg, reached, 12, 5);
  msg += "): TIME POINTS MUST NOT DECREASE. STOP.";
  io.con.line(msg);
  if (common::UnitFile* f = io.units.find(unit); f && !f->name().empty()) io.con.line(" FILE: " + f->name());
  common::stop(common::kExitError);
}

}  // namespace

void getreq(common::Io& io, int32_t& active, int32_t mode, int32_t npoints, int32_t index, float interval,
            float scale, float& tpoint, int32_t unit) {
  if (active != 1) {
    tpoint = kNoTimePoint;
    return;
  }
  if (index > npoints) {
    tpoint = kNoTimePoint;
    active = 0;
    return;
  }
  if (mode == 0) {
    tpoint += interval;
    return;
  }
  common::UnitFile* f = io.units.find(unit);
  if (!f) common::array_input_stop(io, 0, "TIME POINTS", unit, common::IoStatus::Error);
  fortran::UnitLineSource src(*f);
  float value = 0.0f;
  const fortran::ReadStatus st = fortran::read_free_reals(src, &value, 1);
  if (st != fortran::ReadStatus::Ok)
    common::array_input_stop(io, 0, "TIME POINTS", unit,
                             st == fortran::ReadStatus::End ? common::IoStatus::End : common::IoStatus::Error);
  const float point = value * scale;
  if (!(point >= tpoint)) point_out_of_order(io, unit, index, point, tpoint);
  tpoint = point;
}

}  // namespace partrack
