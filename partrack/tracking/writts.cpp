// writts: time-series records.
#include "partrack/tracking/writts.h"

#include <string>

#include "common/fortran_format.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

void writts(common::Io& io, int32_t iunit, int32_t iform, int32_t itp, int32_t ip, int32_t j, int32_t i, int32_t k,
            float x, float y, float z, float zl, float t, int32_t kstp, int32_t nrow, int32_t ncol) {
  common::UnitFile& f = io.units.at(iunit);
  const int32_t node = node_number(j, i, k, nrow, ncol);
  if (iform == kFormBinary) {
    BinaryRecord<kTimeSeriesBytes> rec;
    rec.i32(itp).i32(ip).i32(node).f32(x).f32(y).f32(z).f32(zl).f32(t).i32(kstp);
    f.write_bytes(rec.b, rec.n);
    return;
  }
  static const fortran::Format full(kTimeSeriesFull);
  static const fortran::Format compact(kTimeSeriesCompact);
  static std::string line;  // reused record buffer
  line.clear();
  if (iform == kFormCompact) {
    compact(line, itp, ip, node, x, y, z, zl, t, kstp);
  } else {
    full(line, itp, ip, j, i, k, x, y, z, zl, t, kstp);
  }
  f.write_line(line);
}

}  // namespace partrack
