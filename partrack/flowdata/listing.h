// Writing one line to the listing file of a run: the unit named by the caller when it is open,
// else the console, so that no message is lost before the listing file exists.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/io.h"

namespace partrack {

inline void listing_line(common::Io& io, int32_t iout, std::string_view text) {
  if (iout > 0) {
    if (common::UnitFile* f = io.units.find(iout)) {
      f->write_line(text);
      return;
    }
  }
  io.con.line(text);
}

}  // namespace partrack
