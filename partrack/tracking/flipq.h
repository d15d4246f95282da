// flipq: reversal of every face flow for backward tracking.
#pragma once

#include <cstdint>
#include <span>

#include "partrack/model/cell_flow_set.h"

namespace partrack {

// Multiplies QX (NCOL+1 x NROW x NLAY), QY (NCOL x NROW+1 x NLAY) and QZ (NCOL x NROW x NLAY+1)
// by -1 over their full extents. QSS and QSTO are left alone.
void flipq(std::span<float> QX, std::span<float> QY, std::span<float> QZ, int32_t NCOL, int32_t NROW, int32_t NLAY,
           int32_t NCP1, int32_t NRP1, int32_t NLP1);

void flipq(CellFlowSet& flows);

}  // namespace partrack
