// Elevation of a particle from its local z, with the one fatal case of a confining-bed position
// below the bottom layer.
#include "partrack/tracking/zcalc.h"

#include "common/stop.h"

namespace partrack {

void stop_bed_below_bottom(common::UnitTable& units, int32_t listing_unit) {
  if (common::UnitFile* out = units.find(listing_unit)) out->write_line(" RUN STOPPED. INCONSISTENT CONFINING BED LOCATION");
  common::stop(common::kExitError);
}

float zcalc(float ZL, int32_t J, int32_t I, int32_t K, float head, const GridModel& g, common::UnitTable& units,
            int32_t listing_unit) {
  if (K == g.NLAY && ZL < 0.0f) stop_bed_below_bottom(units, listing_unit);
  return zcalc_elevation(ZL, J, I, K, head, g);
}

}  // namespace partrack
