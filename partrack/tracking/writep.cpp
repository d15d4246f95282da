// writep: endpoint records.
#include "partrack/tracking/writep.h"

#include "common/fortran_format.h"

namespace partrack {

void writep(RecordFile& out, const EndpointRecord& r) {
  const int32_t node = out.node(r.j, r.i, r.k);
  const int32_t node0 = out.node(r.j0, r.i0, r.k0);
  if (out.form == kFormBinary) {
    BinaryRecord<kEndpointBytes> rec;
    rec.i32(r.izone).i32(node).f32(r.x).f32(r.y).f32(r.zl).f32(r.t).f32(r.x0).f32(r.y0).f32(r.zl0);
    rec.i32(node0).i32(r.izone0).i32(r.kstp).i32(r.icode).f32(r.tr);
    out.write_binary_record(rec);
    return;
  }
  static const fortran::Format full(kEndpointFull);
  static const fortran::Format compact(kEndpointCompact);
  out.line.clear();
  if (out.form == kFormCompact) {
    compact(out.line, r.izone, node, r.x, r.y, r.zl, r.t, r.x0, r.y0, r.zl0, node0, r.izone0, r.kstp, r.icode, r.tr);
  } else {
    full(out.line, r.izone, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.x0, r.y0, r.zl0, r.j0, r.i0, r.k0, r.izone0,
         r.kstp, r.icode, r.tr);
  }
  out.write_text_record();
}

}  // namespace partrack
