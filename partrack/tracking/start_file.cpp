// slftyp, the plain lines and epsloc: reading a starting-locations file.
#include "partrack/tracking/start_file.h"

#include <stdexcept>

namespace partrack {

int32_t slftyp(common::Io&, int32_t, int32_t, int32_t&) {
  throw std::logic_error("slftyp: not built yet");
}

bool read_location_line(common::Io&, LocationReader&, Location&) {
  throw std::logic_error("read_location_line: not built yet");
}

bool epsloc(common::Io&, LocationReader&, int32_t, const GridModel&, Location&) {
  throw std::logic_error("epsloc: not built yet");
}

void write_location_line(common::Io&, int32_t, int32_t, int32_t, int32_t, float, float, float, float) {
  throw std::logic_error("write_location_line: not built yet");
}

}  // namespace partrack
