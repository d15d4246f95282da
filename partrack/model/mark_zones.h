// Zone marking of a loaded time step: every cell's IBOUND of the step times the cell's zone code,
// so that the magnitude of a marked code is the zone (times the discharge mark for a cell that
// discharges inside itself), as the stop-zone test, the weak-sink test and the run summary read it.
#pragma once

#include <cstdint>
#include <vector>

namespace partrack {

// marked(c) = step_ibound(c) * zone(c) for every cell (the three arrays are NCOL*NROW*NLAY). A
// product beyond the 4-byte range (a zone code of millions on a marked cell) is held at the largest
// code of its sign instead of wrapping around.
void mark_zones(const std::vector<int32_t>& step_ibound, const std::vector<int32_t>& zone,
                std::vector<int32_t>& marked);

}  // namespace partrack
