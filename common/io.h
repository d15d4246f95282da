// What every routine that reads or writes needs: the console and the unit table of the run.
#pragma once

#include "common/console.h"
#include "common/units.h"

namespace common {

struct Io {
  Console& con;
  UnitTable& units;
};

}  // namespace common
