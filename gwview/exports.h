// The export verbs: particles to VTK XML PolyData or CSV, the grid to a VTK unstructured grid.
#pragma once

#include "common/io.h"
#include "gwview/options.h"

namespace gwview {

void export_vtk(common::Io& io, const Options& o);
void export_csv(common::Io& io, const Options& o);

}  // namespace gwview
