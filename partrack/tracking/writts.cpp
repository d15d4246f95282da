// writts: time-series records.
#include "partrack/tracking/writts.h"

#include "common/fortran_format.h"

namespace partrack {

void writts(RecordFile& out, const TimeSeriesRecord& r) {
  const int32_t node = out.node(r.j, r.i, r.k);
  if (out.form == kFormBinary) {
    BinaryRecord<kTimeSeriesBytes> rec;
    rec.i32(r.itp).i32(r.ip).i32(node).f32(r.x).f32(r.y).f32(r.z).f32(r.zl).f32(r.t).i32(r.kstp);
    out.write_binary_record(rec);
    return;
  }
  static const fortran::Format full(kTimeSeriesFull);
  static const fortran::Format compact(kTimeSeriesCompact);
  out.line.clear();
  if (out.form == kFormCompact) {
    compact(out.line, r.itp, r.ip, node, r.x, r.y, r.z, r.zl, r.t, r.kstp);
  } else {
    full(out.line, r.itp, r.ip, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.kstp);
  }
  out.write_text_record();
}

}  // namespace partrack
