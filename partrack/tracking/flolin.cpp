// Semi-analytical tracking of one particle for one call: the start-of-call checks, the cell loop
// with its stopping rules (no exit, stop zone, weak sinks, time limit, boundary, inactive and dry
// cells), confining-bed crossings, pathline points and the fatal messages of impossible positions.
#include "partrack/tracking/flolin.h"

#include <cstddef>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/model/discharge_mark.h"
#include "partrack/tracking/dtcalc.h"
#include "partrack/tracking/isizs.h"
#include "partrack/tracking/zcalc.h"

namespace partrack {

namespace {

// The arrays of one call, fetched once.
struct View {
  int32_t ncol, nrow, nlay, ncbd;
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
Bed cross_bed(TrackedParticle& p, const View& v, const GridModel& g, const CellFlowSet& f, float TMAX,
              float tmax_time, const Recorder& record) {
  const size_t c = g.cell(p.J, p.I, p.K);
  const int32_t cb = v.CBINDEX[p.K - 1];
  const float ZT = v.BOTELEV[c];
  const float ZB = v.TOPELEV[g.cell(p.J, p.I, p.K + 1)];
  const float n = v.POROSITY[g.cell(p.J, p.I, v.nlay + cb)];  // bed cb follows the NLAY layers
  const float vz = v.QZ[f.qz(p.J, p.I, p.K + 1)] / (n * v.DELC[p.I - 1] * v.DELR[p.J - 1]);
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
  const size_t cn = g.cell(p.J, p.I, p.K);
  if (v.IBOUND[cn] == 0 || v.HEAD[cn] == v.HDRY) {
    p.K = k_above;
    p.ZL = -1.0f;
    return Bed::Blocked;
  }
  return Bed::Left;
}

// Whether a bed crossing ends the call, and with which status (Left: the particle goes on).
inline bool bed_ends_call(Bed b, TrackStatus& status) {
  switch (b) {
    case Bed::AtTmax: status = kStillMoving; return true;
    case Bed::NoFlow:
    case Bed::Blocked: status = kTerminated; return true;
    case Bed::Left: return false;
  }
  return false;
}

// ---- the steps of one pass of the cell loop ----

// The particle's cell: its box (faces along x and y, bottom and saturated top) and the velocities
// through its six faces (faces 1 to 6: smaller and larger x, smaller and larger y, bottom, top).
struct Cell {
  int32_t J, I, K;
  size_t c;              // offset of the cell in the NCOL x NROW x NLAY arrays
  float X1, X2, Y1, Y2;  // x of faces 1 and 2, y of faces 3 and 4
  float BOT, TS, DZ;     // bottom, saturated top, saturated thickness
  float n, delr, delc;   // porosity, column and row widths
  float V1, V2, V3, V4, V5, V6;
};

// The cell of the particle and its face velocities; places p.Z by the particle's local z. A
// saturated thickness of zero or less stops the run.
inline Cell cell_and_velocities(TrackedParticle& p, const View& v, const GridModel& g, const CellFlowSet& f,
                                const TrackingContext& ctx) {
  Cell b;
  b.J = p.J;
  b.I = p.I;
  b.K = p.K;
  const int32_t J = b.J, I = b.I, K = b.K;
  b.c = g.cell(J, I, K);
  b.X1 = J > 1 ? v.XEDGE[J - 2] : 0.0f;
  b.X2 = v.XEDGE[J - 1];
  b.Y1 = I < v.nrow ? v.YEDGE[I] : 0.0f;
  b.Y2 = v.YEDGE[I - 1];
  b.BOT = v.BOTELEV[b.c];
  b.TS = saturated_top(v.HEAD[b.c], v.LAYCON[K - 1], v.TOPELEV[b.c]);
  if (b.TS == b.BOT) b.TS = b.TS + 0.01f;
  p.Z = p.ZL * b.TS + (1.0f - p.ZL) * b.BOT;
  b.DZ = b.TS - b.BOT;
  if (b.DZ <= 0.0f) stop_thickness(ctx, p, b.TS, b.BOT);

  b.n = v.POROSITY[b.c];
  b.delr = v.DELR[J - 1];
  b.delc = v.DELC[I - 1];
  const float ax = b.n * b.delc * b.DZ, ay = b.n * b.delr * b.DZ, az = b.n * b.delc * b.delr;
  b.V1 = v.QX[f.qx(J, I, K)] / ax;
  b.V2 = v.QX[f.qx(J + 1, I, K)] / ax;
  b.V3 = v.QY[f.qy(J, I + 1, K)] / ay;
  b.V4 = v.QY[f.qy(J, I, K)] / ay;
  b.V5 = v.QZ[f.qz(J, I, K + 1)] / az;
  b.V6 = v.QZ[f.qz(J, I, K)] / az;
  return b;
}

// The exit: the earliest of the three axis exit times, and the face it leaves through (-1 the
// smaller, +1 the larger face of that axis; 0 on the other axes). Ties go to x over y and to x or
// y over z.
struct Exit {
  float dt;
  int32_t fx, fy, fz;
};

inline Exit choose_exit(const AxisExit& ex, const AxisExit& ey, const AxisExit& ez) {
  Exit e{ex.dt, 0, 0, 0};
  if (ey.dt < ex.dt) {
    e.dt = ey.dt;
    e.fy = ey.Vp < 0.0f ? -1 : 1;
  } else {
    e.fx = ex.Vp < 0.0f ? -1 : 1;
  }
  if (ez.dt < e.dt) {
    e.dt = ez.dt;
    e.fx = e.fy = 0;
    e.fz = ez.Vp < 0.0f ? -1 : 1;
  }
  return e;
}

// Whether a weak sink (a cell marked as discharging water inside itself) stops the particle: always
// with the stop option, above the discharge-fraction threshold with the threshold option. A
// backward particle still in its release cell, or at the start of backward tracking, is exempt.
inline bool weak_sink_stops(const Cell& b, const TrackedParticle& p, const View& v, const TrackingOptions& opt,
                            bool backward) {
  if (!discharge_marked(v.IBOUND[b.c])) return false;
  if (backward && (p.T <= 0.0f || p.start_cell > 0)) return false;
  if (opt.weak_sink_option == 1) return true;
  const float qss = v.QSS[b.c];
  if (!(qss < 0.0f)) return false;
  // Total inflow from storage and through the faces, with the unreversed face flows.
  const float s = backward ? -1.0f : 1.0f;
  const float area_x = b.DZ * b.delc, area_y = b.DZ * b.delr, area_z = b.delc * b.delr;
  float S = v.QSTO[b.c];
  if (s * b.V1 > 0.0f) S = S + b.n * area_x * s * b.V1;
  if (s * b.V2 < 0.0f) S = S - b.n * area_x * s * b.V2;
  if (s * b.V3 > 0.0f) S = S + b.n * area_y * s * b.V3;
  if (s * b.V4 < 0.0f) S = S - b.n * area_y * s * b.V4;
  if (s * b.V5 > 0.0f) S = S + b.n * area_z * s * b.V5;
  if (s * b.V6 < 0.0f) S = S - b.n * area_z * s * b.V6;
  return S > 0.0f && -qss / S > opt.weak_sink_threshold;
}

// Moves the particle for the time left to TMAX inside the cell (it does not reach a face first).
inline void move_to_limit(TrackedParticle& p, const Cell& b, const AxisExit& ex, const AxisExit& ey,
                          const AxisExit& ez, float TMAX) {
  const float tm = TMAX - p.T;
  const float xn = newxyz(ex.Vp, ex.A, b.V1, b.V2, tm, p.X, b.X1, b.X2, ex.status, 0);
  const float yn = newxyz(ey.Vp, ey.A, b.V3, b.V4, tm, p.Y, b.Y1, b.Y2, ey.status, 0);
  const float zn = newxyz(ez.Vp, ez.A, b.V5, b.V6, tm, p.Z, b.BOT, b.TS, ez.status, 0);
  p.ZL = (zn - b.BOT) / (b.TS - b.BOT);
  p.X = xn;
  p.Y = yn;
  p.Z = zn;
  p.T = TMAX;
}

// Moves the particle onto its exit face.
inline void move_to_face(TrackedParticle& p, const Cell& b, const AxisExit& ex, const AxisExit& ey,
                         const AxisExit& ez, const Exit& e) {
  const float xn = newxyz(ex.Vp, ex.A, b.V1, b.V2, e.dt, p.X, b.X1, b.X2, ex.status, e.fx);
  const float yn = newxyz(ey.Vp, ey.A, b.V3, b.V4, e.dt, p.Y, b.Y1, b.Y2, ey.status, e.fy);
  const float zn = newxyz(ez.Vp, ez.A, b.V5, b.V6, e.dt, p.Z, b.BOT, b.TS, ez.status, e.fz);
  p.X = xn;
  p.Y = yn;
  p.Z = zn;
  p.T = p.T + e.dt;
  float zl = (zn - b.BOT) / (b.TS - b.BOT);
  if (zl > 1.0f) zl = 1.0f;
  if (zl < 0.0f) zl = 0.0f;
  p.ZL = zl;
}

// Where a step across the exit face leads: into the cell beyond, into the confining bed below
// layer K (from its top) or above layer K (from its bottom), or nowhere (out of the grid, or into
// an inactive or dry cell: the particle stays on the face).
enum class Crossing { Entered, EntersBed, Stopped };

// Steps the particle on its exit face across it: the cell, and the local z in the cell beyond.
inline Crossing step_across_face(TrackedParticle& p, const Cell& b, const Exit& e, const View& v,
                                 const GridModel& g) {
  const int32_t J = b.J, I = b.I, K = b.K;
  int32_t nj = J, ni = I, nk = K;
  if (e.fx != 0) {
    nj = J + e.fx;
  } else if (e.fy != 0) {
    ni = I - e.fy;
  } else if (e.fz < 0) {
    if (v.CBINDEX[K - 1] != 0) return Crossing::EntersBed;  // into the bed below layer K, from its top (ZL = 0)
    nk = K + 1;
  } else {
    nk = K - 1;
  }
  if (nj < 1 || nj > v.ncol || ni < 1 || ni > v.nrow || nk < 1 || nk > v.nlay) return Crossing::Stopped;
  const size_t cn = g.cell(nj, ni, nk);
  if (v.IBOUND[cn] == 0 || v.HEAD[cn] == v.HDRY) return Crossing::Stopped;
  Crossing x = Crossing::Entered;
  if (nk == K + 1) {
    p.ZL = 1.0f;
  } else if (nk == K - 1) {
    if (v.CBINDEX[nk - 1] == 0) {
      p.ZL = 0.0f;
    } else {
      p.ZL = -1.0f;  // into the bed below layer K-1, from its bottom
      x = Crossing::EntersBed;
    }
  }
  p.J = nj;
  p.I = ni;
  p.K = nk;
  return x;
}

}  // namespace

TrackStatus flolin(TrackedParticle& p, float TMAX, LimitCode limit_code, const GridModel& g, const CellFlowSet& f,
                   const TrackingOptions& opt, const TrackingContext& ctx) {
  const View v{g.NCOL,
               g.NROW,
               g.NLAY,
               g.NCBD,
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
  const float tmax_time = (limit_code == kLimitTimePoint || limit_code == kLimitBoth) ? -TMAX : TMAX;
  TrackStatus status = kStillMoving;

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
    bool in_bed = p.ZL < 0.0f || (p.ZL == 0.0f && bed_below && v.QZ[f.qz(p.J, p.I, p.K + 1)] < 0.0f);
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
    if (in_bed && bed_ends_call(cross_bed(p, v, g, f, TMAX, tmax_time, record), status)) return status;
  }

  // ---- cell loop: at most one move per pass, as many passes as the grid has cells ----
  const int64_t max_passes = static_cast<int64_t>(v.ncol) * v.nrow * v.nlay;
  for (int64_t pass = 0; pass < max_passes; ++pass) {
    const Cell b = cell_and_velocities(p, v, g, f, ctx);
    const AxisExit ex = dtcalc(b.V1, b.V2, b.X1, b.X2, p.X);
    const AxisExit ey = dtcalc(b.V3, b.V4, b.Y1, b.Y2, p.Y);
    const AxisExit ez = dtcalc(b.V5, b.V6, b.BOT, b.TS, p.Z);
    const Exit e = choose_exit(ex, ey, ez);

    // Stopping rules: no exit, the stop zone, weak sinks.
    const bool in_zone = isizs(v.IBOUND[b.c], opt.stop_zone) != 0;
    const bool no_exit = ex.status >= kAxisNoFlow && ey.status >= kAxisNoFlow && ez.status >= kAxisNoFlow;
    if (no_exit) {
      // Transient flow: only a net sink (forward) or a net source (backward) stops the particle;
      // elsewhere it waits in the cell until TMAX.
      const float qss = v.QSS[b.c];
      if (steady || (!backward && qss < 0.0f) || (backward && qss > 0.0f)) return in_zone ? kInStopZone : kTerminated;
    }
    if (in_zone) return kInStopZone;
    const int32_t node = static_cast<int32_t>(b.c) + 1;
    if (p.start_cell > 0 && node != p.start_cell) p.start_cell = -p.start_cell;
    if (weak_sink_stops(b, p, v, opt, backward)) return kTerminated;

    // Time limit. A cell without any exit keeps the particle until TMAX whatever TMAX is.
    if (no_exit || p.T + e.dt >= TMAX) {
      move_to_limit(p, b, ex, ey, ez, TMAX);
      record(p, tmax_time);
      return kStillMoving;
    }

    move_to_face(p, b, ex, ey, ez, e);
    const Crossing x = step_across_face(p, b, e, v, g);
    record(p, p.T);
    if (x == Crossing::Stopped) return kTerminated;
    if (x == Crossing::EntersBed) {
      const int32_t cb = v.CBINDEX[p.K - 1];
      if (cb == 0 || p.K == v.nlay || !bed_number_valid(v, cb))
        stop_bed_location(ctx, " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(3)", p);
      if (bed_ends_call(cross_bed(p, v, g, f, TMAX, tmax_time, record), status)) return status;
    }
  }
  return kStillMoving;
}

}  // namespace partrack
