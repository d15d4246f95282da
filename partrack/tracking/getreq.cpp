// getreq: advancing to the next time point.
#include "partrack/tracking/getreq.h"

#include "common/array_input.h"
#include "common/fortran_format.h"

namespace partrack {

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
  tpoint = value * scale;
}

}  // namespace partrack
