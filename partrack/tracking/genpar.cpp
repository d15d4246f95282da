// genpar, voldiv, facdiv: generated starting locations.
#include "partrack/tracking/genpar.h"

#include <stdexcept>

namespace partrack {

void particle_maximum_exceeded(common::Io&, int32_t, bool) {
  throw std::logic_error("particle_maximum_exceeded: not built yet");
}

void voldiv(common::Io&, int32_t, int32_t, int32_t, ParticleState&, int32_t, int32_t, int32_t, int32_t, bool) {
  throw std::logic_error("voldiv: not built yet");
}

void facdiv(common::Io&, int32_t, int32_t, int32_t, ParticleState&, int32_t, int32_t, int32_t, int32_t, bool) {
  throw std::logic_error("facdiv: not built yet");
}

void genpar(common::Io&, const Subregion&, const ReleaseSchedule&, const GenparSettings&, const GridModel&,
            const TimeStepTable&, CellFlowSet&, StepLoader*, ParticleState&) {
  throw std::logic_error("genpar: not built yet");
}

}  // namespace partrack
