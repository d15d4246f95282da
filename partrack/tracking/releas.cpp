// releas: a waiting particle released in the tracking segment that holds its release time, when
// its release cell is wet and its local z lies in the saturated part of the cell (or in the bed
// below it); otherwise it stays waiting.
#include "partrack/tracking/releas.h"

#include "partrack/model/nd2ijk.h"
#include "partrack/tracking/zcalc.h"

namespace partrack {

ReleaseDecision release_decision(const StartRecord& r, int32_t particle, const ParticleState& ps, const GridModel& g,
                                 const CellFlowSet& f, float T, float TMAX, int32_t step, float HNOFLO) {
  ReleaseDecision d;
  const size_t p = static_cast<size_t>(particle - 1);
  if (r.TR < T) return d;
  if (r.TR >= TMAX) {
    d.outcome = ReleaseOutcome::Pending;
    return d;
  }
  if (r.code == kCodeReleased) {
    d.outcome = ReleaseOutcome::AlreadyReleased;
    return d;
  }
  d.outcome = ReleaseOutcome::Held;
  int32_t I = 0, J = 0, K = 0;
  const int32_t node = ps.start_node(p);
  if (node < 1 || static_cast<size_t>(node) > g.cells()) return d;  // no cell of the grid: never released
  nd2ijk(node, g.NROW, g.NCOL, I, J, K);
  const size_t c = g.cell(J, I, K);
  const float head = f.HEAD[c];
  if (head == g.HDRY || head == HNOFLO) return d;
  const float ZL = ps.ZL[p];
  if (!(ZL >= -1.0f && ZL <= 1.0f)) return d;
  if (K == g.NLAY && ZL < 0.0f) {  // zcalc's fatal case
    d.outcome = ReleaseOutcome::Fatal;
    return d;
  }
  // A position in the bed below lies under the cell bottom; where the layers touch without a
  // bed it would sit on the bottom itself, and is held back all the same.
  if (ZL < 0.0f) return d;
  const float Z = zcalc_elevation(ZL, J, I, K, head, g);
  const float TS = saturated_top(head, g.LAYCON[static_cast<size_t>(K - 1)], g.TOPELEV[c]);
  if (!(Z >= g.BOTELEV[c] && Z <= TS)) return d;
  d.outcome = ReleaseOutcome::Released;
  d.Z = Z;
  d.time = r.TR;
  d.record = r;
  d.record.code = kCodeReleased;
  d.record.ZL0 = ZL;
  d.record.step = step;
  return d;
}

int32_t releas(common::Io& io, int32_t particle, ParticleState& ps, const GridModel& g, const CellFlowSet& f,
               float& T, float TMAX, int32_t step, const ReleaseSettings& set) {
  const StartRecord r = read_start_record(io, set.work_unit, particle, set.listing_unit);
  const size_t p = static_cast<size_t>(particle - 1);
  const ReleaseDecision d = release_decision(r, particle, ps, g, f, T, TMAX, step, set.HNOFLO);
  switch (d.outcome) {
    case ReleaseOutcome::Pending: return 1;
    case ReleaseOutcome::AlreadyReleased: ps.T[p] = kReleased; return 0;
    case ReleaseOutcome::Fatal: stop_bed_below_bottom(io.units, set.listing_unit);
    case ReleaseOutcome::Released:
      ps.Z[p] = d.Z;
      ps.T[p] = kReleased;
      T = d.time;
      write_start_record(io, set.work_unit, particle, d.record);
      return 0;
    case ReleaseOutcome::Unchanged:
    case ReleaseOutcome::Held: return 0;
  }
  return 0;
}

}  // namespace partrack
