// limi / limr: the range check of one integer or real answer, with its console message.
#include <string>

#include "common/fortran_format.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

// Tests a value against the bounds that `mode` selects, both bounds being allowed values. A
// refusal prints the permitted bounds, not the value, and sets ierr; asking again or stopping is
// left to the caller. In mode 3 with bounds 1 and 5, 5 passes and 7 is refused.
template <class T, class Put>
void check(common::Console& con, int mode, T value, T low, T high, int32_t& ierr, Put put) {
  // Cleared on entry, so an earlier refusal does not carry over when the caller reuses the
  // variable.
  ierr = 0;
  std::string msg;
  if (mode == 1 && value < low) {
    msg = " Enter a value > or =";
    put(msg, low);
  } else if (mode == 2 && value > high) {
    msg = " Enter a value < or =";
    put(msg, high);
  } else if (mode == 3 && (value < low || value > high)) {
    msg = " Enter a value in the range";
    put(msg, low);
    msg += " to";
    put(msg, high);
  } else {
    return;
  }
  ierr = 1;
  con.line(msg);
}

}  // namespace

void limi(common::Console& con, int mode, int32_t value, int32_t low, int32_t high, int32_t& ierr) {
  check(con, mode, value, low, high, ierr, [](std::string& out, int32_t v) { fortran::put_i(out, v, 7); });
}

void limr(common::Console& con, int mode, float value, float low, float high, int32_t& ierr) {
  check(con, mode, value, low, high, ierr, [](std::string& out, float v) { fortran::put_g(out, v, 13, 6); });
}

}  // namespace partrack
