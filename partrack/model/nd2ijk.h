// nd2ijk: the cell (column J, row I, layer K) of a node number
// J + NCOL*(I-1) + NCOL*NROW*(K-1).
#pragma once

#include <cstdint>

namespace partrack {

// No range check: a node outside the grid gives indices outside it.
void nd2ijk(int32_t node, int32_t NROW, int32_t NCOL, int32_t& I, int32_t& J, int32_t& K);

}  // namespace partrack
