// writpl: pathline records.
#include "partrack/tracking/writpl.h"

namespace partrack {

void writpl(RecordFile& out, const PathlineRecord& r) {
  static const fortran::Format full(kPathlineFull), compact(kPathlineCompact);
  if (out.form == kFormBinary) {
    out.write_binary(BinaryRecord<kPathlineBytes>().i32(r.ip).f32(r.x).f32(r.y).f32(r.zl).f32(r.z).f32(r.t)
                         .i32(out.node(r.j, r.i, r.k)).i32(r.kstp));
  } else if (out.form == kFormCompact) {
    out.write_text(compact, r.ip, r.x, r.y, r.zl, r.z, r.t, out.node(r.j, r.i, r.k), r.kstp);
  } else {
    out.write_text(full, r.ip, r.x, r.y, r.zl, r.z, r.t, r.j, r.i, r.k, r.kstp);
  }
}

}  // namespace partrack
