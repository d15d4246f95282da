// urdcom: skipping and echoing of the comment lines at the head of a text record.
#include "partrack/input/urdcom.h"

#include "partrack/input/input_error.h"

namespace partrack {

// An empty line counts as the first non-comment line, because padding turns it into blanks and its
// first character is then not "#".
void urdcom(common::Io& io, int32_t in, int32_t iout, std::string& line, size_t length) {
  // Keeps at least one character in the buffer, so the test of line[0] stays in range.
  if (length == 0) length = 1;
  common::UnitFile* f = io.units.find(in);
  if (!f) input_error_stop(io, in, common::IoStatus::Error);
  common::UnitFile* out = iout > 0 ? io.units.find(iout) : nullptr;
  for (;;) {
    common::IoStatus st = f->read_line(line, length);
    if (st != common::IoStatus::Ok) input_error_stop(io, in, st);
    line.resize(length, ' ');
    if (line[0] != '#') return;
    if (out) {
      size_t n = line.find_last_not_of(' ');
      n = n == std::string::npos ? 0 : n + 1;
      // With the leading blank an echoed line is at most 80 characters.
      if (n > 79) n = 79;
      std::string echo;
      echo.reserve(n + 1);
      echo += ' ';
      echo.append(line, 0, n);
      out->write_line(echo);
    }
  }
}

}  // namespace partrack
