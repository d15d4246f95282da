// ureadi: a list of integers in free format that may run over several lines.
#include "partrack/input/ureadi.h"

#include <string>

#include "partrack/input/input_error.h"
#include "partrack/input/urword.h"

namespace partrack {

void ureadi(common::Io& io, int32_t* values, int32_t count, int32_t in, int32_t iout) {
  constexpr size_t kLine = 133;
  common::UnitFile* f = io.units.find(in);
  if (!f) input_error_stop(io, in, common::IoStatus::Error);
  std::string line;
  int icol = kLine + 1;  // no line read yet
  int32_t i = 0;
  while (i < count) {
    if (icol > static_cast<int>(kLine) - 1) {
      common::IoStatus st = f->read_line(line, kLine);
      if (st != common::IoStatus::Ok) input_error_stop(io, in, st);
      line.resize(kLine, ' ');
      icol = 1;
    }
    int istart, istop;
    float r;
    int32_t n = 0;
    urword(io, line, icol, istart, istop, kInteger, n, r, iout, in);
    if (istart == static_cast<int>(kLine)) {
      // The line is exhausted: the same element comes from the next line.
      icol = kLine + 1;
      continue;
    }
    values[i++] = n;
  }
}

}  // namespace partrack
