// releas: a waiting particle released in the tracking segment that holds its release time, when
// its release cell is wet and its local z lies in the saturated part of the cell (or in the bed
// below it); otherwise it stays waiting.
#include "partrack/tracking/releas.h"

#include "partrack/model/nd2ijk.h"
#include "partrack/tracking/zcalc.h"

namespace partrack {

int32_t releas(common::Io& io, int32_t particle, ParticleState& ps, const GridModel& g, const CellFlowSet& f,
               float& T, float TMAX, int32_t step, const ReleaseSettings& set) {
  StartRecord r = read_start_record(io, set.work_unit, particle, set.listing_unit);
  const size_t p = static_cast<size_t>(particle - 1);
  if (r.TR < T) return 0;
  if (r.TR >= TMAX) return 1;
  if (r.code == kCodeReleased) {
    ps.T[p] = kReleased;
    return 0;
  }
  int32_t I = 0, J = 0, K = 0;
  const int32_t node = ps.start_cell[p] < 0 ? -ps.start_cell[p] : ps.start_cell[p];
  if (node < 1 || static_cast<size_t>(node) > g.cells()) return 0;  // no cell of the grid: never released
  nd2ijk(node, g.NROW, g.NCOL, I, J, K);
  const size_t c = g.cell(J, I, K);
  const float head = f.HEAD[c];
  if (head == g.HDRY || head == set.HNOFLO) return 0;
  const float ZL = ps.ZL[p];
  if (!(ZL >= -1.0f && ZL <= 1.0f)) return 0;
  const float Z = zcalc(ZL, J, I, K, head, g, io.units, set.listing_unit);
  const float TS = saturated_top(head, g.LAYCON[static_cast<size_t>(K - 1)], g.TOPELEV[c]);
  // A position in the bed below lies under the cell bottom; where the layers touch without a
  // bed it would sit on the bottom itself, and is held back all the same.
  if (ZL < 0.0f || !(Z >= g.BOTELEV[c] && Z <= TS)) return 0;
  ps.Z[p] = Z;
  ps.T[p] = kReleased;
  T = r.TR;
  r.code = kCodeReleased;
  r.ZL0 = ZL;
  r.step = step;
  write_start_record(io, set.work_unit, particle, r);
  return 0;
}

}  // namespace partrack
