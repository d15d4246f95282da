// The question for the J, I, K indices of one cell, checked against the grid: typed answers
// outside it are asked again, replayed ones stop the run with the indices and the grid size.
#pragma once

#include <cstdint>
#include <string_view>

#include "partrack/model/grid_model.h"
#include "partrack/rundef/session.h"

namespace partrack {

// Shows `prompt` and reads three integers J, I, K (label `label`, answers recorded as geti
// records them). At the keyboard a cell outside 1..NCOL, 1..NROW, 1..NLAY is refused with the
// console line " CELL J I K = <J> <I> <K> IS OUTSIDE THE GRID OF <NCOL> COLUMNS, <NROW> ROWS AND
// <NLAY> LAYERS." and asked again; only the accepted answer is recorded. In batch mode such a
// cell writes that line, followed by " STOP.", to the console and the listing file and stops.
void get_cell_indices(Session& s, std::string_view prompt, std::string_view label, const GridModel& g, int32_t& J,
                      int32_t& I, int32_t& K);

}  // namespace partrack
