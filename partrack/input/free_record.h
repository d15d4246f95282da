// One free-format record of a text input file (the main data file's records) read into a
// fixed-length buffer for urword: the line is cut or blank-padded to `length` characters; the
// end of the file or a read error stops the run with a message naming the unit and the file.
#pragma once

#include <cstdint>
#include <string>

#include "common/io.h"
#include "partrack/input/input_error.h"

namespace partrack {

inline void read_free_record(common::Io& io, int32_t unit, size_t length, std::string& line) {
  const common::IoStatus st = io.units.at(unit).read_line(line, length);
  if (st != common::IoStatus::Ok) input_error_stop(io, unit, st);
  line.resize(length, ' ');
}

}  // namespace partrack
