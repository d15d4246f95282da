// The records of one partrack run that datin fills and the driver tracks with: the grid and the
// stress-period table, the zone array, the answers of the tracking dialogue, the flow-data
// readers and the loaded step's flow data, and the particles.
#pragma once

#include <cstdint>
#include <vector>

#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/model/tracking_options.h"
#include "partrack/rundef/flow_data.h"
#include "partrack/rundef/main_data.h"
#include "partrack/tracking/particle_state.h"

namespace partrack {

struct RunData {
  // Set by the start-up sizing: the grid dimensions and confining-bed count, the discretization
  // file's confining-bed flags, record 1 of the main data file and the particle maximum
  // (particles.maximum). datin fills the rest.
  GridModel grid;
  TimeStepTable steps;
  std::vector<int32_t> LAYCBD;
  MainDataRecord1 record1;
  std::vector<int32_t> zone;  // zone code of every cell (main data file, changed by the dialogue)
  TrackingOptions options;
  FlowData flow;              // the flow model's readers and the composite budget file
  CellFlowSet cells;          // the flow data of the step loaded last
  ParticleState particles;    // their start records are on the work file (unit 95)
};

}  // namespace partrack
