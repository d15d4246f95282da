// ulaprw: printing of a real array in the listing file.
#include "partrack/input/ulaprw.h"

#include <string>

#include "common/array_input.h"
#include "common/fortran_format.h"
#include "partrack/input/ucolno.h"

namespace partrack {

namespace {

// Prints a real array row by row under column numbers, with an optional title naming the layer,
// time step and stress period. The print code is turned into a layout once, and that layout drives
// both the heading from ucolno and the splitting of long rows, so the two break at the same
// columns.
struct PrintLayout {
  bool g;         // G field with one digit before the point in exponent form; else F field
  int w, d;       // value field
  int per_line;   // values on the first and on each further line
  int nspace, nlbl, ndig;  // column heading
};

// The tests run in ascending order and each relies on the earlier ones. The F ranges derive their
// decimals from the code: 5 gives width 7 with 3 decimals, 9 width 5 with 2, and 15 width 6 with
// 2.
PrintLayout layout_of(int32_t iprn) {
  if (iprn < 1 || iprn > 18) iprn = 12;
  if (iprn == 1) return {true, 10, 3, 11, 0, 11, 11};
  if (iprn == 2) return {true, 13, 6, 9, 0, 9, 14};
  if (iprn <= 6) return {false, 7, iprn - 2, 15, 3, 15, 8};
  if (iprn <= 11) return {false, 5, iprn - 7, 20, 3, 20, 6};
  if (iprn == 12) return {true, 11, 4, 10, 0, 10, 12};
  return {false, 6, iprn - 13, 10, 3, 10, 7};
}

}  // namespace

void ulaprw(common::Io& io, std::span<const float> buf, std::string_view text, int32_t kstp, int32_t kper,
            int32_t ncol, int32_t nrow, int32_t ilay, int32_t iprn, int32_t iout) {
  const PrintLayout lay = layout_of(iprn);
  if (kstp > 0 || kper > 0 || ilay > 0) {
    std::string title = " ";
    title += common::array_name24(text);
    if (ilay > 0) {
      title += " IN LAYER";
      fortran::put_i(title, ilay, 4);
    }
    if (kstp > 0 || kper > 0) {
      title += " AT END OF TIME STEP";
      fortran::put_i(title, kstp, 4);
      title += " IN STRESS PERIOD";
      fortran::put_i(title, kper, 4);
    }
    common::listing_line(io, iout, "");
    common::listing_line(io, iout, title);
  }
  ucolno(io, 1, ncol, lay.nspace, lay.nlbl, lay.ndig, iout);
  const int scale = lay.g ? 1 : 0;
  std::string line;
  for (int32_t i = 1; i <= nrow; ++i) {
    const float* row = buf.data() + static_cast<size_t>(i - 1) * static_cast<size_t>(ncol);
    line.assign(1, '0');
    fortran::put_i(line, i, 3);
    line += lay.g ? "  " : " ";
    for (int32_t j = 0; j < ncol; ++j) {
      // Under code 12, a row of 25 values takes lines of 10, 10 and 5.
      if (j > 0 && j % lay.per_line == 0) {
        common::listing_line(io, iout, line);
        line.assign(5, ' ');
      }
      // G rows already have two blanks after the row number, so their first value needs no
      // separator; it starts after six characters, just as on continuation lines.
      if (!(lay.g && j == 0)) line += ' ';
      if (lay.g) {
        fortran::put_g(line, row[j], lay.w, lay.d, scale);
      } else {
        fortran::put_f(line, row[j], lay.w, lay.d);
      }
    }
    common::listing_line(io, iout, line);
  }
}

}  // namespace partrack
