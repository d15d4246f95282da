// The stop for an input file that ends early or cannot be read.
#include "partrack/input/input_error.h"

#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"

namespace partrack {

void input_error_stop(common::Io& io, int32_t unit, common::IoStatus status) {
  std::string msg = " ERROR READING FILE ON UNIT";
  fortran::put_i(msg, unit, 4);
  msg += status == common::IoStatus::End ? ": END OF FILE" : ": READ ERROR";
  io.con.line(msg);
  if (common::UnitFile* f = io.units.find(unit); f && !f->name().empty()) {
    msg.assign(" FILE: ");
    msg += f->name();
    io.con.line(msg);
  }
  common::stop(common::kExitError);
}

}  // namespace partrack
