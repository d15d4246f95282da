// writep: endpoint records.
#include "partrack/tracking/writep.h"

#include <string>

#include "common/fortran_format.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

void writep(common::Io& io, int32_t iunit, int32_t iform, int32_t izone, int32_t j, int32_t i, int32_t k, float x,
            float y, float zl, float z, float t, float x0, float y0, float zl0, int32_t j0, int32_t i0, int32_t k0,
            int32_t izone0, int32_t kstp, int32_t icode, float tr, int32_t nrow, int32_t ncol) {
  common::UnitFile& f = io.units.at(iunit);
  const int32_t node = node_number(j, i, k, nrow, ncol);
  const int32_t node0 = node_number(j0, i0, k0, nrow, ncol);
  if (iform == kFormBinary) {
    BinaryRecord<kEndpointBytes> rec;
    rec.i32(izone).i32(node).f32(x).f32(y).f32(zl).f32(t).f32(x0).f32(y0).f32(zl0);
    rec.i32(node0).i32(izone0).i32(kstp).i32(icode).f32(tr);
    f.write_bytes(rec.b, rec.n);
    return;
  }
  static const fortran::Format full(kEndpointFull);
  static const fortran::Format compact(kEndpointCompact);
  static std::string line;  // reused record buffer
  line.clear();
  if (iform == kFormCompact) {
    compact(line, izone, node, x, y, zl, t, x0, y0, zl0, node0, izone0, kstp, icode, tr);
  } else {
    full(line, izone, j, i, k, x, y, z, zl, t, x0, y0, zl0, j0, i0, k0, izone0, kstp, icode, tr);
  }
  f.write_line(line);
}

}  // namespace partrack
