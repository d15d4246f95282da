// read_start_locations: the particles of a starting-locations file.
#include "partrack/tracking/start_locations.h"

#include <stdexcept>

namespace partrack {

int32_t read_start_locations(common::Io&, const LocationFileSettings&, const TrackingOptions&, const GridModel&,
                             const TimeStepTable&, CellFlowSet&, StepLoader*, ParticleState&) {
  throw std::logic_error("read_start_locations: not built yet");
}

}  // namespace partrack
