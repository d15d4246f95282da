// releas: the release of a waiting particle.
#include "partrack/tracking/releas.h"

#include <stdexcept>

namespace partrack {

int32_t releas(common::Io&, int32_t, ParticleState&, const GridModel&, const CellFlowSet&, float&, float, int32_t,
               const ReleaseSettings&) {
  throw std::logic_error("releas: not built yet");
}

}  // namespace partrack
