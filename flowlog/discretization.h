// The discretization file as flowlog reads it (dimensions, DELR, DELC), the depth table built from
// the row thicknesses, and the transmissivity from the K array file.
#pragma once

#include <string>

#include "common/io.h"
#include "flowlog/run_state.h"

namespace flowlog {

// Once the discretization file is open on its unit: reads NLAY, NROW, NCOL, skips one
// record, reads DELR and DELC (echo on the simulated-flow unit, `title` the array title), closes
// the file, and starts the simulated-flow file `simulated_name` afresh. Then asks for the depth of
// the top of the model and fills run.DepthTable.
void read_discretization(common::Io& io, FlowlogRun& run, const std::string& title,
                         const std::string& simulated_name);

// Asks for Kmax or the K array file name, reads the K array, and writes the
// transmissivity file.
void compute_transmissivity(common::Io& io, FlowlogRun& run);

}  // namespace flowlog
