// writts: time-series records.
#include "partrack/tracking/writts.h"

namespace partrack {

void writts(RecordFile& out, const TimeSeriesRecord& r) {
  static const fortran::Format full(kTimeSeriesFull), compact(kTimeSeriesCompact);
  const int32_t node = out.node(r.j, r.i, r.k);
  if (out.form == kFormBinary) {
    out.write_binary(BinaryRecord<kTimeSeriesBytes>().i32(r.itp).i32(r.ip).i32(node).f32(r.x).f32(r.y).f32(r.z)
                         .f32(r.zl).f32(r.t).i32(r.kstp));
  } else if (out.form == kFormCompact) {
    out.write_text(compact, r.itp, r.ip, node, r.x, r.y, r.z, r.zl, r.t, r.kstp);
  } else {
    out.write_text(full, r.itp, r.ip, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.kstp);
  }
}

}  // namespace partrack
