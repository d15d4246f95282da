// writpl: pathline records.
#include "partrack/tracking/writpl.h"

#include <string>

#include "common/fortran_format.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

void writpl(common::UnitFile& f, int32_t iform, int32_t ip, float x, float y, float zl, float z, float t, int32_t j,
            int32_t i, int32_t k, int32_t kstp, int32_t nrow, int32_t ncol) {
  if (iform == kFormBinary) {
    BinaryRecord<kPathlineBytes> rec;
    rec.i32(ip).f32(x).f32(y).f32(zl).f32(z).f32(t).i32(node_number(j, i, k, nrow, ncol)).i32(kstp);
    f.write_bytes(rec.b, rec.n);
    return;
  }
  static const fortran::Format full(kPathlineFull);
  static const fortran::Format compact(kPathlineCompact);
  static std::string line;  // reused record buffer
  line.clear();
  if (iform == kFormCompact) {
    compact(line, ip, x, y, zl, z, t, node_number(j, i, k, nrow, ncol), kstp);
  } else {
    full(line, ip, x, y, zl, z, t, j, i, k, kstp);
  }
  line.push_back('\n');  // the record and its line end in one write
  f.write_text(line);
}

void writpl(common::Io& io, int32_t iunit, int32_t iform, int32_t ip, float x, float y, float zl, float z, float t,
            int32_t j, int32_t i, int32_t k, int32_t kstp, int32_t nrow, int32_t ncol) {
  writpl(io.units.at(iunit), iform, ip, x, y, zl, z, t, j, i, k, kstp, nrow, ncol);
}

}  // namespace partrack
