// u2dint: two-dimensional integer arrays and their print table.
#include "partrack/input/u2dint.h"

#include <stdexcept>
#include <string>

#include "common/array_input.h"
#include "common/fortran_format.h"
#include "partrack/input/u2drel.h"
#include "partrack/input/ucolno.h"

namespace partrack {

namespace {

// Reads a two-dimensional integer array as its control record directs, scales it and prints it in
// rows below column numbers. The sign of the control record's locat picks the source: zero fills
// the array with the constant, positive reads text and negative reads binary values. The constant
// case returns early, without scaling or a table. The print code from the same record picks the
// table layout.
struct IntLayout {
  int per_line, w;
};

// Print codes 1..9 (values per line and field width); the heading uses 4 leading spaces,
// per_line labels and w + 1 characters per label.
constexpr IntLayout kIntLayouts[9] = {{60, 1}, {40, 2}, {30, 3}, {25, 4}, {20, 5}, {10, 11}, {25, 2}, {15, 4}, {10, 6}};

}  // namespace

void print_int_array(common::Io& io, std::span<const int32_t> a, int32_t ncol, int32_t nrow, int32_t iprn,
                     int32_t iout) {
  if (iprn < 0) return;
  // Must precede the table lookup, which has entries for codes 1 to 9 only.
  if (iprn == 0 || iprn > 9) iprn = 6;
  const IntLayout lay = kIntLayouts[iprn - 1];
  // Each label is one character wider than a value because every value below is preceded by a
  // blank.
  ucolno(io, 1, ncol, 4, lay.per_line, lay.w + 1, iout);
  std::string line;
  for (int32_t i = 1; i <= nrow; ++i) {
    const int32_t* row = a.data() + static_cast<size_t>(i - 1) * static_cast<size_t>(ncol);
    line.assign(1, '0');
    fortran::put_i(line, i, 3);
    line += ' ';
    for (int32_t j = 0; j < ncol; ++j) {
      // With code 6 and 25 columns a row takes lines of 10, 10 and 5 values; five blanks stand in
      // for the row number on the later ones.
      if (j > 0 && j % lay.per_line == 0) {
        common::listing_line(io, iout, line);
        line.assign(5, ' ');
      }
      line += ' ';
      fortran::put_i(line, row[j], lay.w);
    }
    common::listing_line(io, iout, line);
  }
}

void u2dint(common::Io& io, std::span<int32_t> a, std::string_view aname, int32_t nrow, int32_t ncol, int32_t ilay,
            int32_t in, int32_t iout) {
  const auto& rules = common::kPartrackArrays;
  const size_t n = static_cast<size_t>(nrow) * static_cast<size_t>(ncol);
  // The sign tests are needed besides the size test, since two negative dimensions can multiply to
  // a matching positive size.
  if (nrow < 0 || ncol < 0 || a.size() != n) throw std::logic_error("u2dint: array size does not match ncol x nrow");
  common::ArrayControl ctl;
  common::read_array_control(rules, io, ctl, in, iout, aname, ilay, common::ArrayType::Integer, true);
  if (ctl.locat == 0) {
    for (int32_t& v : a) v = ctl.icnstnt;
    common::write_constant_line(io, iout, aname, ctl.icnstnt, ilay);
    return;
  }
  const std::string suffix = layer_suffix(ilay);
  if (ctl.locat > 0) {
    common::write_reading_lines(rules, io, iout, ctl, aname, suffix);
    common::read_text_rows(io, iout, ctl, a, ncol, nrow, aname);
  } else {
    common::write_binary_reading_lines(io, iout, ctl, aname, suffix, 11);
    common::read_binary_values(io, iout, -ctl.locat, a, aname);
  }
  common::close_array_file(rules, io, ctl);
  common::scale_values(io, iout, a, ctl.icnstnt, aname);
  // Printing comes after scaling, so the listing shows the values the caller gets.
  print_int_array(io, a, ncol, nrow, ctl.iprn, iout);
}

}  // namespace partrack
