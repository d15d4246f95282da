// balnce: the volumetric budget check of every active cell of one loaded time step, with its
// summary on the console and the listing file and the list of the first cells over a tolerance.
#pragma once

#include <cstdint>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"

namespace partrack {

// At most this many cells over the tolerance are listed (all of them are counted).
inline constexpr int32_t kBalnceListed = 500;

// Budget check of the step in `f`: for every cell with IBOUND > 0 whose head is not HDRY and
// whose throughflow is above 1.0E-20, the error 100*(IN-OUT)/((IN+OUT)/2) in percent. Returns the
// number of cells whose |error| exceeds `tolerance` (percent). The summary lines (period KPER and
// step KSTP named when STEADY is 0) go to the console unless `silent`, and with an empty line
// before them to the listing unit `iout`, followed by the error list when a cell was over. The
// largest |error| is reported with its sign, row, column and layer; of equal errors the first
// cell in layer, row, column order is named; row, column and layer 0 when no cell has an error.
int32_t balnce(common::Io& io, const CellFlowSet& f, float HDRY, float tolerance, int32_t KPER, int32_t KSTP,
               int32_t STEADY, int32_t iout, bool silent);

}  // namespace partrack
