// writpl: pathline records.
#include "partrack/tracking/writpl.h"

#include "common/fortran_format.h"

namespace partrack {

void writpl(RecordFile& out, const PathlineRecord& r) {
  if (out.form == kFormBinary) {
    BinaryRecord<kPathlineBytes> rec;
    rec.i32(r.ip).f32(r.x).f32(r.y).f32(r.zl).f32(r.z).f32(r.t).i32(out.node(r.j, r.i, r.k)).i32(r.kstp);
    out.write_binary_record(rec);
    return;
  }
  static const fortran::Format full(kPathlineFull);
  static const fortran::Format compact(kPathlineCompact);
  out.line.clear();
  if (out.form == kFormCompact) {
    compact(out.line, r.ip, r.x, r.y, r.zl, r.z, r.t, out.node(r.j, r.i, r.k), r.kstp);
  } else {
    full(out.line, r.ip, r.x, r.y, r.zl, r.z, r.t, r.j, r.i, r.k, r.kstp);
  }
  out.write_text_record();
}

}  // namespace partrack
