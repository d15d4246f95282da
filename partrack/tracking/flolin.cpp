// Semi-analytical tracking of one particle for one call: the start-of-call checks, the cell loop
// with its stopping rules (no exit, stop zone, weak sinks, time limit, boundary, inactive and dry
// cells), confining-bed crossings, pathline points and the fatal messages of impossible positions.
#include "partrack/tracking/flolin.h"

#include <cstddef>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/tracking/dtcalc.h"
#include "partrack/tracking/isizs.h"
#include "partrack/tracking/zcalc.h"

namespace partrack {

namespace {

// The arrays of one call, fetched once.
struct View {
  int32_t ncol, nrow, nlay, ncbd;
  size_t layer;  // cells per layer
  float HDRY;
  const float *DELR, *DELC, *XEDGE, *YEDGE, *TOPELEV, *BOTELEV, *POROSITY;
  const int32_t *LAYCON, *CBINDEX, *IBOUND;
  const float *HEAD, *QX, *QY, *QZ, *QSS, *QSTO;
};

struct Recorder {
  PathlineSink* sink;  // null when no points are recorded
  int32_t step;
  void operator()(const TrackedParticle& p, float time) const {
    if (sink) sink->point(p.number, p.X, p.Y, p.ZL, p.Z, time, p.J, p.I, p.K, step);
  }
};

// ---- fatal messages (cold) ----

void listing_line(const TrackingContext& ctx, const std::string& line) {
  if (ctx.units == nullptr) return;
  if (common::UnitFile* f = ctx.units->find(ctx.listing_unit)) f->write_line(line);
}

std::string free_line(std::string_view text) {
  std::string s;
  fortran::put_free(s, text);
  return s;
}

// A particle in a bed below the last layer at the start of a call, or entering a bed that does not
// exist: the message, then the particle number, local z and time step.
[[noreturn]] void stop_bed_location(const TrackingContext& ctx, std::string_view message, const TrackedParticle& p) {
  listing_line(ctx, free_line(message));
  std::string s;
  fortran::put_free(s, static_cast<int64_t>(p.number));
  fortran::put_free(s, p.ZL);
  fortran::put_free(s, static_cast<int64_t>(ctx.step));
  listing_line(ctx, s);
  common::stop(common::kExitError);
}

// A particle that starts a call in a bed that does not exist (below the last layer, below a layer
// without a bed in steady flow, or a bed number beyond the table): the message, then the particle
// number, local z, time step and the particle's row, column and layer.
[[noreturn]] void stop_bed_location_with_cell(const TrackingContext& ctx, const TrackedParticle& p) {
  listing_line(ctx, free_line(" RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(2)"));
  listing_line(ctx, free_line("PARTICLE,  LOCAL Z,  TIME STEP,  ROW  COLUMN  LAYER"));
  std::string s;
  fortran::put_free(s, static_cast<int64_t>(p.number));
  fortran::put_free(s, p.ZL);
  fortran::put_free(s, static_cast<int64_t>(ctx.step));
  fortran::put_free(s, static_cast<int64_t>(p.I));
  fortran::put_free(s, static_cast<int64_t>(p.J));
  fortran::put_free(s, static_cast<int64_t>(p.K));
  listing_line(ctx, s);
  common::stop(common::kExitError);
}

[[noreturn]] void stop_thickness(const TrackingContext& ctx, const TrackedParticle& p, float ts, float bot) {
  listing_line(ctx, " RUN STOPPED because cell thickness is negative.");
  std::string s;
  fortran::put_free(s, static_cast<int64_t>(p.K));
  fortran::put_free(s, static_cast<int64_t>(p.I));
  fortran::put_free(s, static_cast<int64_t>(p.J));
  fortran::put_free(s, ts);
  fortran::put_free(s, bot);
  listing_line(ctx, s);
  common::stop(common::kExitError);
}

// A bed number that names an existing bed (the porosity array holds NLAY + NCBD layers).
bool bed_number_valid(const View& v, int32_t cb) { return cb >= 1 && cb <= v.ncbd; }

enum class Bed { AtTmax, NoFlow, Blocked, Left };

// Crosses the confining bed below layer p.K vertically at the bed's own velocity. AtTmax: the
// particle stays in the bed at TMAX. NoFlow: no velocity in the bed. Blocked: the cell beyond is
// inactive or dry; the particle is put back on the bed's bottom (K of the layer above, ZL -1).
// Left: the particle is in the cell beyond (K and ZL set for it).
Bed cross_bed(TrackedParticle& p, const View& v, float TMAX, float tmax_time, const Recorder& record) {
  const size_t cr = static_cast<size_t>(p.J - 1) + static_cast<size_t>(v.ncol) * static_cast<size_t>(p.I - 1);
  const size_t c = cr + v.layer * static_cast<size_t>(p.K - 1);
  const int32_t cb = v.CBINDEX[p.K - 1];
  const float ZT = v.BOTELEV[c];
  const float ZB = v.TOPELEV[c + v.layer];
  const float n = v.POROSITY[cr + v.layer * static_cast<size_t>(v.nlay + cb - 1)];
  const float vz = v.QZ[c + v.layer] / (n * v.DELC[p.I - 1] * v.DELR[p.J - 1]);
  if (vz == 0.0f) return Bed::NoFlow;
  const float thick = ZT - ZB;
  const float dt = vz > 0.0f ? -p.ZL * thick / vz : -(1.0f + p.ZL) * thick / vz;
  if (p.T + dt >= TMAX) {
    const float tm = TMAX - p.T;
    // A call of zero length leaves the particle where it is (and keeps a bed of zero thickness
    // from turning ZL into 0/0).
    if (tm != 0.0f) p.ZL = p.ZL + vz * tm / thick;
    p.Z = (1.0f + p.ZL) * ZT - p.ZL * ZB;
    p.T = TMAX;
    record(p, tmax_time);
    return Bed::AtTmax;
  }
  p.T = p.T + dt;
  const int32_t k_above = p.K;
  if (vz < 0.0f) {
    p.K = p.K + 1;
    p.Z = ZB;
    p.ZL = 1.0f;
  } else {
    p.Z = ZT;
    p.ZL = 0.0f;
  }
  record(p, p.T);
  const size_t cn = cr + v.layer * static_cast<size_t>(p.K - 1);
  if (v.IBOUND[cn] == 0 || v.HEAD[cn] == v.HDRY) {
    p.K = k_above;
    p.ZL = -1.0f;
    return Bed::Blocked;
  }
  return Bed::Left;
}

}  // namespace

int32_t flolin(TrackedParticle& p, float TMAX, int32_t limit_code, const GridModel& g, const CellFlowSet& f,
               const TrackingOptions& opt, const TrackingContext& ctx) {
  const View v{g.NCOL,
               g.NROW,
               g.NLAY,
               g.NCBD,
               static_cast<size_t>(g.NCOL) * static_cast<size_t>(g.NROW),
               g.HDRY,
               g.DELR.data(),
               g.DELC.data(),
               g.XEDGE.data(),
               g.YEDGE.data(),
               g.TOPELEV.data(),
               g.BOTELEV.data(),
               g.POROSITY.data(),
               g.LAYCON.data(),
               g.CBINDEX.data(),
               g.IBOUND.data(),
               f.HEAD.data(),
               f.QX.data(),
               f.QY.data(),
               f.QZ.data(),
               f.QSS.data(),
               f.QSTO.data()};
  const Recorder record{opt.output_mode == 1 ? ctx.pathline : nullptr, ctx.step};
  const bool backward = opt.direction == 1;
  const bool steady = ctx.STEADY != 0;
  // A point at the time limit carries a negative time when the limit is a requested time point.
  const float tmax_time = (limit_code == 2 || limit_code == 3) ? -TMAX : TMAX;

  // ---- start of the call ----
  {
    const size_t c = g.cell(p.J, p.I, p.K);
    if (v.IBOUND[c] == 0 || v.HEAD[c] == v.HDRY) return kStranded;
    if (isizs(v.IBOUND[c], opt.stop_zone)) return kInStopZone;
    if (p.K == v.nlay && p.ZL < 0.0f) stop_bed_location(ctx, " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION (1)", p);
    p.Z = zcalc_elevation(p.ZL, p.J, p.I, p.K, v.HEAD[c], g);
    record(p, p.T);
    // Inside the bed below layer K, or on the cell bottom with water going down into that bed. A
    // particle on the bottom of a layer without a bed below it is not in any bed: it goes to the
    // cell loop, which takes it down into the next layer or out of the grid.
    const bool bed_below = p.K < v.nlay && v.CBINDEX[p.K - 1] != 0;
    bool in_bed = p.ZL < 0.0f || (p.ZL == 0.0f && bed_below && v.QZ[c + v.layer] < 0.0f);
    if (in_bed) {
      if (p.K == v.nlay) stop_bed_location_with_cell(ctx, p);
      const int32_t cb = v.CBINDEX[p.K - 1];
      if (cb == 0) {
        if (steady) stop_bed_location_with_cell(ctx, p);
        in_bed = false;  // transient: tracked in the cell
      } else if (!bed_number_valid(v, cb)) {
        stop_bed_location_with_cell(ctx, p);
      }
    }
    if (in_bed) {
      switch (cross_bed(p, v, TMAX, tmax_time, record)) {
        case Bed::AtTmax: return kStillMoving;
        case Bed::NoFlow: return kTerminated;
        case Bed::Blocked: return kTerminated;
        case Bed::Left: break;
      }
    }
  }

  // ---- cell loop: at most one move per pass, as many passes as the grid has cells ----
  const int64_t max_passes = static_cast<int64_t>(v.ncol) * v.nrow * v.nlay;
  for (int64_t pass = 0; pass < max_passes; ++pass) {
    const int32_t J = p.J, I = p.I, K = p.K;
    const size_t cr = static_cast<size_t>(J - 1) + static_cast<size_t>(v.ncol) * static_cast<size_t>(I - 1);
    const size_t c = cr + v.layer * static_cast<size_t>(K - 1);

    // Geometry.
    const float X1 = J > 1 ? v.XEDGE[J - 2] : 0.0f;
    const float X2 = v.XEDGE[J - 1];
    const float Y1 = I < v.nrow ? v.YEDGE[I] : 0.0f;
    const float Y2 = v.YEDGE[I - 1];
    const float BOT = v.BOTELEV[c];
    float TS = saturated_top(v.HEAD[c], v.LAYCON[K - 1], v.TOPELEV[c]);
    if (TS == BOT) TS = TS + 0.01f;
    p.Z = p.ZL * TS + (1.0f - p.ZL) * BOT;
    const float DZ = TS - BOT;
    if (DZ <= 0.0f) stop_thickness(ctx, p, TS, BOT);

    // Face velocities.
    const float n = v.POROSITY[c];
    const float delr = v.DELR[J - 1], delc = v.DELC[I - 1];
    const float ax = n * delc * DZ, ay = n * delr * DZ, az = n * delc * delr;
    const size_t jx = static_cast<size_t>(J - 1) +
                      static_cast<size_t>(v.ncol + 1) * (static_cast<size_t>(I - 1) + static_cast<size_t>(v.nrow) * static_cast<size_t>(K - 1));
    const size_t iy = static_cast<size_t>(J - 1) +
                      static_cast<size_t>(v.ncol) * (static_cast<size_t>(I - 1) + static_cast<size_t>(v.nrow + 1) * static_cast<size_t>(K - 1));
    const float V1 = v.QX[jx] / ax;
    const float V2 = v.QX[jx + 1] / ax;
    const float V3 = v.QY[iy + static_cast<size_t>(v.ncol)] / ay;
    const float V4 = v.QY[iy] / ay;
    const float V5 = v.QZ[c + v.layer] / az;
    const float V6 = v.QZ[c] / az;

    const AxisExit ex = dtcalc(V1, V2, X1, X2, p.X);
    const AxisExit ey = dtcalc(V3, V4, Y1, Y2, p.Y);
    const AxisExit ez = dtcalc(V5, V6, BOT, TS, p.Z);

    // Exit axis: ties go to x over y and to x or y over z.
    float dt = ex.dt;
    int32_t fx = 0, fy = 0, fz = 0;
    if (ey.dt < ex.dt) {
      dt = ey.dt;
      fy = ey.Vp < 0.0f ? -1 : 1;
    } else {
      fx = ex.Vp < 0.0f ? -1 : 1;
    }
    if (ez.dt < dt) {
      dt = ez.dt;
      fx = fy = 0;
      fz = ez.Vp < 0.0f ? -1 : 1;
    }

    const bool in_zone = isizs(v.IBOUND[c], opt.stop_zone) != 0;
    const bool no_exit = ex.status >= kAxisNoFlow && ey.status >= kAxisNoFlow && ez.status >= kAxisNoFlow;
    if (no_exit) {
      // Transient flow: only a net sink (forward) or a net source (backward) stops the particle;
      // elsewhere it waits in the cell until TMAX.
      const float qss = v.QSS[c];
      if (steady || (!backward && qss < 0.0f) || (backward && qss > 0.0f)) return in_zone ? kInStopZone : kTerminated;
    }
    if (in_zone) return kInStopZone;

    const int32_t node = static_cast<int32_t>(c) + 1;
    if (p.start_cell > 0 && node != p.start_cell) p.start_cell = -p.start_cell;

    // Weak sinks (cells that discharge water inside the cell). Not in the stop zone here.
    const int32_t ib = v.IBOUND[c];
    if (ib >= 1000 || ib <= -1000) {
      const bool exempt = backward && (p.T <= 0.0f || p.start_cell > 0);
      if (!exempt) {
        if (opt.weak_sink_option == 1) return kTerminated;
        const float qss = v.QSS[c];
        if (qss < 0.0f) {
          // Total inflow from storage and through the faces, with the unreversed face flows.
          const float s = backward ? -1.0f : 1.0f;
          const float area_x = DZ * delc, area_y = DZ * delr, area_z = delc * delr;
          float S = v.QSTO[c];
          if (s * V1 > 0.0f) S = S + n * area_x * s * V1;
          if (s * V2 < 0.0f) S = S - n * area_x * s * V2;
          if (s * V3 > 0.0f) S = S + n * area_y * s * V3;
          if (s * V4 < 0.0f) S = S - n * area_y * s * V4;
          if (s * V5 > 0.0f) S = S + n * area_z * s * V5;
          if (s * V6 < 0.0f) S = S - n * area_z * s * V6;
          if (S > 0.0f && -qss / S > opt.weak_sink_threshold) return kTerminated;
        }
      }
    }

    // Time limit. A cell without any exit keeps the particle until TMAX whatever TMAX is.
    if (no_exit || p.T + dt >= TMAX) {
      const float tm = TMAX - p.T;
      const float xn = newxyz(ex.Vp, ex.A, V1, V2, tm, p.X, X1, X2, ex.status, 0);
      const float yn = newxyz(ey.Vp, ey.A, V3, V4, tm, p.Y, Y1, Y2, ey.status, 0);
      const float zn = newxyz(ez.Vp, ez.A, V5, V6, tm, p.Z, BOT, TS, ez.status, 0);
      p.ZL = (zn - BOT) / (TS - BOT);
      p.X = xn;
      p.Y = yn;
      p.Z = zn;
      p.T = TMAX;
      record(p, tmax_time);
      return kStillMoving;
    }

    // Exit: onto the exit face.
    const float xn = newxyz(ex.Vp, ex.A, V1, V2, dt, p.X, X1, X2, ex.status, fx);
    const float yn = newxyz(ey.Vp, ey.A, V3, V4, dt, p.Y, Y1, Y2, ey.status, fy);
    const float zn = newxyz(ez.Vp, ez.A, V5, V6, dt, p.Z, BOT, TS, ez.status, fz);
    p.X = xn;
    p.Y = yn;
    p.Z = zn;
    p.T = p.T + dt;
    float zl = (zn - BOT) / (TS - BOT);
    if (zl > 1.0f) zl = 1.0f;
    if (zl < 0.0f) zl = 0.0f;
    p.ZL = zl;

    // The cell beyond the exit face.
    int32_t nj = J, ni = I, nk = K;
    bool enters_bed = false;
    if (fx != 0) {
      nj = J + fx;
    } else if (fy != 0) {
      ni = I - fy;
    } else if (fz < 0) {
      if (v.CBINDEX[K - 1] != 0)
        enters_bed = true;  // into the bed below layer K, from its top (ZL = 0)
      else
        nk = K + 1;
    } else {
      nk = K - 1;
    }
    if (!enters_bed) {
      if (nj < 1 || nj > v.ncol || ni < 1 || ni > v.nrow || nk < 1 || nk > v.nlay) {
        record(p, p.T);
        return kTerminated;
      }
      const size_t cn = static_cast<size_t>(nj - 1) +
                        static_cast<size_t>(v.ncol) * (static_cast<size_t>(ni - 1) + static_cast<size_t>(v.nrow) * static_cast<size_t>(nk - 1));
      if (v.IBOUND[cn] == 0 || v.HEAD[cn] == v.HDRY) {
        record(p, p.T);
        return kTerminated;
      }
      if (nk == K + 1) {
        p.ZL = 1.0f;
      } else if (nk == K - 1) {
        if (v.CBINDEX[nk - 1] == 0) {
          p.ZL = 0.0f;
        } else {
          p.ZL = -1.0f;  // into the bed below layer K-1, from its bottom
          enters_bed = true;
        }
      }
      p.J = nj;
      p.I = ni;
      p.K = nk;
    }
    record(p, p.T);

    if (enters_bed) {
      const int32_t cb = v.CBINDEX[p.K - 1];
      if (cb == 0 || p.K == v.nlay || !bed_number_valid(v, cb))
        stop_bed_location(ctx, " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(3)", p);
      switch (cross_bed(p, v, TMAX, tmax_time, record)) {
        case Bed::AtTmax: return kStillMoving;
        case Bed::NoFlow: return kTerminated;
        case Bed::Blocked: return kTerminated;
        case Bed::Left: break;
      }
    }
  }
  return kStillMoving;
}

}  // namespace partrack
