// u2drel: two-dimensional real arrays.
#include "partrack/input/u2drel.h"

#include <stdexcept>
#include <string>

#include "common/array_input.h"
#include "common/fortran_format.h"
#include "partrack/input/ulaprw.h"

namespace partrack {

// Reads a two-dimensional real array by way of its control record: a constant fill, text rows or
// binary values, chosen by whether locat is zero, positive or negative. Values that were read are
// then multiplied through scale_values and may be printed by ulaprw, while a constant is used as
// it stands. The layer suffix built here goes into the lines announcing a read.
std::string layer_suffix(int32_t ilay) {
  std::string s;
  if (ilay > 0) {
    s = " FOR LAYER";
    fortran::put_i(s, ilay, 4);
  } else if (ilay < 0) {
    s = " FOR CROSS SECTION";
  }
  return s;
}

void u2drel(common::Io& io, std::span<float> a, std::string_view aname, int32_t nrow, int32_t ncol, int32_t ilay,
            int32_t in, int32_t iout) {
  const auto& rules = common::kPartrackArrays;
  const size_t n = static_cast<size_t>(nrow) * static_cast<size_t>(ncol);
  if (nrow < 0 || ncol < 0 || a.size() != n) throw std::logic_error("u2drel: array size does not match ncol x nrow");
  common::ArrayControl ctl;
  common::read_array_control(rules, io, ctl, in, iout, aname, ilay, common::ArrayType::Real, true);
  if (ctl.locat == 0) {
    for (float& v : a) v = ctl.cnstnt;
    common::write_constant_line(rules, io, iout, aname, ctl.cnstnt, ilay);
    return;
  }
  const std::string suffix = layer_suffix(ilay);
  if (ctl.locat > 0) {
    common::write_reading_lines(rules, io, iout, ctl, aname, suffix);
    common::read_text_rows(io, iout, ctl, a, ncol, nrow, aname);
  } else {
    common::write_binary_reading_lines(io, iout, ctl, aname, suffix, ilay <= 0 ? 1 : 11);
    common::read_binary_values(io, iout, -ctl.locat, a, aname);
  }
  common::close_array_file(rules, io, ctl);
  common::scale_values(a, ctl.cnstnt);
  // The sign is tested here because ulaprw would turn a negative code into 12 and print. The zero
  // step, period and layer suppress its title.
  if (ctl.iprn >= 0) ulaprw(io, a, aname, 0, 0, ncol, nrow, 0, ctl.iprn, iout);
}

}  // namespace partrack
