// genpar, voldiv and facdiv: the particles of a subregion on a regular pattern inside the cells
// or on their faces, for every release time, with their start records and saved lines. In a
// steady-state run the later releases copy release 1's particles.
#include "partrack/tracking/genpar.h"

#include <algorithm>
#include <vector>

#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/tracking/start_file.h"

namespace partrack {

namespace {

constexpr std::string_view kMaximumExceeded = "MAXIMUM NUMBER OF PARTICLES EXCEEDED. RUN STOPPED.";

// The counter grows before each particle is stored; past the maximum the run ends.
void add_checked(common::Io& io, ParticleState& ps, int32_t J, int32_t I, int32_t K, float x, float y, float z,
                 int32_t listing_unit, bool batch) {
  if (ps.count() >= ps.maximum) particle_maximum_exceeded(io, listing_unit, batch);
  ps.add(J, I, K, x, y, z);
}

// Release time of release m (1-based).
float release_time(const ReleaseSchedule& rel, int32_t m) {
  float tr = rel.first + static_cast<float>(m - 1) * rel.interval;
  if (tr > rel.last && rel.last >= rel.first) tr = rel.last;
  return tr;
}

// The first layer from the top whose head at (J, I) is neither mark; 0 when there is none.
int32_t uppermost_layer(const GridModel& g, const CellFlowSet& f, int32_t J, int32_t I, float HNOFLO) {
  for (int32_t k = 1; k <= g.NLAY; ++k) {
    const float h = f.HEAD[g.cell(J, I, k)];
    if (h != HNOFLO && h != g.HDRY) return k;
  }
  return 0;
}

// Places the particles of one release in every cell of the subregion that takes them.
void place(common::Io& io, const Subregion& sub, const GenparSettings& set, const GridModel& g,
           const CellFlowSet& f, ParticleState& ps) {
  const int32_t j1 = std::max(sub.J1, 1), j2 = std::min(sub.J2, g.NCOL);
  const int32_t i1 = std::max(sub.I1, 1), i2 = std::min(sub.I2, g.NROW);
  const int32_t k1 = std::max(sub.K1, 1), k2 = std::min(sub.K2, g.NLAY);
  for (int32_t kk = k1; kk <= k2; ++kk) {
    for (int32_t i = i1; i <= i2; ++i) {
      for (int32_t j = j1; j <= j2; ++j) {
        // A column without any wet layer takes no particle.
        const int32_t k = sub.uppermost != 0 ? uppermost_layer(g, f, j, i, set.HNOFLO) : kk;
        if (k == 0) continue;
        const size_t c = g.cell(j, i, k);
        const float h = f.HEAD[c];
        if (h == g.HDRY || h == set.HNOFLO) continue;
        if (set.constant_head == 0 && f.IBOUND[c] < 0) continue;
        if (sub.placement == 0) {
          voldiv(io, j, i, k, ps, sub.NX, sub.NY, sub.NZ, set.listing_unit, set.batch);
          continue;
        }
        for (int32_t face = 1; face <= 6; ++face) {
          const size_t n = static_cast<size_t>(face - 1);
          if (sub.face[n] != 0)
            facdiv(io, j, i, k, ps, face, sub.face_counts[n][0], sub.face_counts[n][1], set.listing_unit, set.batch);
        }
      }
    }
  }
}

}  // namespace

void particle_maximum_exceeded(common::Io& io, int32_t listing_unit, bool batch) {
  if (!batch) io.con.line(kMaximumExceeded);
  // A batch run that ends here must say why: the listing file always gets the message.
  if (common::UnitFile* f = io.units.find(listing_unit)) f->write_line(kMaximumExceeded);
  common::stop(common::kExitError);
}

void voldiv(common::Io& io, int32_t J, int32_t I, int32_t K, ParticleState& ps, int32_t NX, int32_t NY, int32_t NZ,
            int32_t listing_unit, bool batch) {
  // A count below 1 places no particle: return before the other loops run through their counts.
  if (NX < 1 || NY < 1 || NZ < 1) return;
  const float dx = 1.0f / static_cast<float>(NX), dy = 1.0f / static_cast<float>(NY),
              dz = 1.0f / static_cast<float>(NZ);
  for (int32_t c = 1; c <= NZ; ++c) {
    const float z = (static_cast<float>(c) - 0.5f) * dz;
    for (int32_t b = 1; b <= NY; ++b) {
      const float y = (static_cast<float>(b) - 0.5f) * dy;
      for (int32_t a = 1; a <= NX; ++a)
        add_checked(io, ps, J, I, K, (static_cast<float>(a) - 0.5f) * dx, y, z, listing_unit, batch);
    }
  }
}

void facdiv(common::Io& io, int32_t J, int32_t I, int32_t K, ParticleState& ps, int32_t face, int32_t N1, int32_t N2,
            int32_t listing_unit, bool batch) {
  if (face < 1 || face > 6 || N1 < 1 || N2 < 1) return;
  const float d1 = 1.0f / static_cast<float>(N1), d2 = 1.0f / static_cast<float>(N2);
  const float edge = face % 2 == 1 ? 0.0001f : 0.9999f;
  for (int32_t a = 1; a <= N1; ++a) {
    const float u = (static_cast<float>(a) - 0.5f) * d1;
    for (int32_t b = 1; b <= N2; ++b) {
      const float v = (static_cast<float>(b) - 0.5f) * d2;
      float x = u, y = v, z = v;
      if (face <= 2) {
        x = edge;
        y = u;
      } else if (face <= 4) {
        y = edge;
      } else {
        z = edge;
      }
      add_checked(io, ps, J, I, K, x, y, z, listing_unit, batch);
    }
  }
}

void genpar(common::Io& io, const Subregion& sub, const ReleaseSchedule& rel, const GenparSettings& set,
            const GridModel& g, const TimeStepTable& t, CellFlowSet& f, StepLoader* loader, ParticleState& ps) {
  ReleaseStep steps(t, set.reference_time, loader);
  const bool steady = t.STEADY != 0;
  // The first release placed in a steady-state run: its first particle, its count, and its
  // particles' local x and y, which the saved lines of the copies repeat.
  bool placed = false;
  int32_t first1 = 0, count1 = 0;
  std::vector<float> local_x, local_y;
  const int32_t releases = std::max(rel.additional, 0) + 1;
  for (int32_t m = 1; m <= releases; ++m) {
    const float tr = release_time(rel, m);
    if (tr >= rel.limit) continue;
    if (!steps.prepare(tr)) continue;
    const int32_t code = tr == 0.0f ? kCodeReleased : kCodePending;
    const int32_t begin = ps.count();
    const bool copy = steady && placed;
    if (copy) {
      for (int32_t n = 0; n < count1; ++n) {
        const size_t p = static_cast<size_t>(first1 + n);
        if (ps.count() >= ps.maximum) particle_maximum_exceeded(io, set.listing_unit, set.batch);
        ps.add(ps.J[p], ps.I[p], ps.K[p], ps.X[p], ps.Y[p], ps.ZL[p]);
      }
    } else {
      place(io, sub, set, g, f, ps);
    }
    if (steady && !placed && m < releases) {
      first1 = begin;
      count1 = ps.count() - begin;
      local_x.assign(ps.X.begin() + begin, ps.X.end());
      local_y.assign(ps.Y.begin() + begin, ps.Y.end());
    }
    placed = true;
    for (int32_t n = begin; n < ps.count(); ++n) {
      const size_t p = static_cast<size_t>(n);
      const int32_t J = ps.J[p], I = ps.I[p], K = ps.K[p];
      ps.start_cell[p] = g.node(J, I, K);
      ps.T[p] = code == kCodePending ? kNotReleased : kReleased;
      float xl = ps.X[p], yl = ps.Y[p];
      if (copy) {
        xl = local_x[static_cast<size_t>(n - begin)];
        yl = local_y[static_cast<size_t>(n - begin)];
      }
      if (set.save_unit > 0) write_location_line(io, set.save_unit, J, I, K, xl, yl, ps.ZL[p], tr);
      if (!copy) {
        const float x1 = J > 1 ? g.XEDGE[static_cast<size_t>(J - 2)] : 0.0f, x2 = g.XEDGE[static_cast<size_t>(J - 1)];
        const float y1 = I < g.NROW ? g.YEDGE[static_cast<size_t>(I)] : 0.0f, y2 = g.YEDGE[static_cast<size_t>(I - 1)];
        ps.X[p] = (1.0f - xl) * x1 + xl * x2;
        ps.Y[p] = (1.0f - yl) * y1 + yl * y2;
      }
      write_start_record(io, set.work_unit, n + 1, StartRecord{ps.X[p], ps.Y[p], ps.ZL[p], code, tr, 0});
    }
  }
}

}  // namespace partrack
