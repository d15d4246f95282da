// The synthetic tracking results.
#include "tools/tracks/tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "common/console.h"
#include "common/io.h"
#include "common/stop.h"
#include "common/units.h"
#include "partrack/flowdata/dis.h"
#include "partrack/model/defaults.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"

namespace tracks {

namespace {

// The float nearest to v's six significant digits, as the E12.5 fields write it.
float six(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.5e", static_cast<double>(static_cast<float>(v)));
  return std::strtof(b, nullptr);
}

struct Point {
  float x, y, zl, z, t;
  int32_t j, i, k;
};

// Row of y (row 1 holds the largest y).
int32_t row_of(const partrack::GridModel& g, double y) {
  for (int32_t i = g.NROW; i >= 1; --i)
    if (y <= g.YEDGE[static_cast<size_t>(i - 1)]) return i;
  return 1;
}

// Layer and local z of elevation z in column (j, i): inside layer k, 0 at its bottom and 1 at its
// top; inside the confining bed below layer k, -1 at the bed's bottom and 0 at its top.
void layer_of(const partrack::GridModel& g, int32_t j, int32_t i, double z, int32_t& k, float& zl) {
  for (k = 1; k <= g.NLAY; ++k) {
    const double top = g.TOPELEV[g.cell(j, i, k)], bot = g.BOTELEV[g.cell(j, i, k)];
    if (z >= bot || k == g.NLAY) {
      zl = static_cast<float>(std::clamp((z - bot) / (top - bot), 0.0, 1.0));
      return;
    }
    const double bed = k < g.NLAY ? g.TOPELEV[g.cell(j, i, k + 1)] : bot;
    if (z >= bed && bed < bot) {
      zl = static_cast<float>((z - bot) / (bot - bed));
      return;
    }
  }
}

// The points of particle p (1-based) of n.
std::vector<Point> path(const partrack::GridModel& g, const TrackRecipe& s, int32_t p) {
  const double width = g.XEDGE.back(), height = g.YEDGE.front();
  const double y = six(height * (p - 0.5) / s.particles);
  const int32_t i = row_of(g, y);
  // Elevations from the middle of the top layer to the middle of the bottom one, along x.
  auto z_at = [&](int32_t j, double x) {
    const size_t c1 = g.cell(j, i, 1), cn = g.cell(j, i, g.NLAY);
    const double z1 = 0.5 * (g.TOPELEV[c1] + g.BOTELEV[c1]), zn = 0.5 * (g.TOPELEV[cn] + g.BOTELEV[cn]);
    return z1 + (zn - z1) * x / width;
  };
  const double x0 = six(0.25 * g.DELR[0]);
  std::vector<double> xs{x0};
  for (int32_t j = 1; j <= g.NCOL; ++j) xs.push_back(g.XEDGE[static_cast<size_t>(j - 1)]);
  // Extra time points in the middle of cells, up to the wanted count.
  std::vector<std::pair<double, bool>> stops;  // x, at a time point
  const int32_t faces = static_cast<int32_t>(xs.size());
  const int32_t extra = std::max(0, s.min_points - faces);
  const int32_t per_cell = (extra + g.NCOL - 1) / std::max(1, g.NCOL) + 1;
  for (size_t n = 0; n < xs.size(); ++n) {
    stops.push_back({xs[n], false});
    if (n + 1 < xs.size()) {
      const int32_t in_cell = extra > 0 ? per_cell : (n % 2 == 0 ? 1 : 0);
      for (int32_t q = 1; q <= in_cell; ++q)
        stops.push_back({xs[n] + (xs[n + 1] - xs[n]) * q / (in_cell + 1), true});
    }
  }
  std::vector<Point> pts;
  int32_t j = 1;
  for (size_t n = 0; n < stops.size(); ++n) {
    const double x = six(stops[n].first);
    const bool face = !stops[n].second && n > 0;
    // A point on a face names the cell it enters, the last one the cell it stays in.
    if (face && j < g.NCOL) ++j;
    Point q;
    q.x = static_cast<float>(x);
    q.y = static_cast<float>(y);
    q.j = j;
    q.i = i;
    const double z = z_at(j, x);
    layer_of(g, j, i, z, q.k, q.zl);
    q.zl = six(q.zl);
    q.z = six(z);
    const double t = six((x - x0) / s.speed);
    q.t = stops[n].second ? -static_cast<float>(t) : static_cast<float>(t);
    pts.push_back(q);
  }
  return pts;
}

}  // namespace

bool read_grid(const std::string& dis, partrack::GridModel& g, std::string& error) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  if (!units.open(10, dis, common::OpenStatus::Old, common::Form::Text)) {
    error = "cannot open " + dis;
    return false;
  }
  try {
    partrack::TimeStepTable t;
    std::vector<int32_t> laycbd;
    partrack::read_dis(io, 10, 0, g, t, laycbd);
  } catch (const common::RunStopped&) {
    error = "cannot read " + dis + ": " + con.out();
    return false;
  }
  g.LAYCON.assign(static_cast<size_t>(g.NLAY), 0);
  return true;
}

Files write_tracks(const partrack::GridModel& g, const TrackRecipe& s, int32_t form, const std::string& dir,
                   const std::string& base) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  Files f{dir + "/" + base + ".end", dir + "/" + base + ".path", dir + "/" + base + ".ts"};
  const common::Form access = form == partrack::kFormBinary ? common::Form::Stream : common::Form::Text;
  for (auto [unit, name] : {std::pair{1, f.endpoint}, std::pair{2, f.pathline}, std::pair{3, f.timeseries}}) {
    if (!units.open(unit, name, common::OpenStatus::New, access)) throw std::runtime_error("cannot write " + name);
    partrack::filhdr(io, unit, partrack::kBanner, form, 0.0f);
  }
  std::vector<std::vector<Point>> paths;
  for (int32_t p = 1; p <= s.particles; ++p) paths.push_back(path(g, s, p));
  // Pathlines: each particle's points in `steps` runs, written step after step; a run starts
  // where the last one ended, as each tracking call records its starting point.
  partrack::RecordFile ep(units, 1, form, g.NROW, g.NCOL), pl(units, 2, form, g.NROW, g.NCOL),
      ts(units, 3, form, g.NROW, g.NCOL);
  for (int32_t step = 1; step <= s.steps; ++step) {
    for (int32_t p = 1; p <= s.particles; ++p) {
      const std::vector<Point>& pts = paths[static_cast<size_t>(p - 1)];
      const size_t n = pts.size();
      const size_t a = (n - 1) * static_cast<size_t>(step - 1) / static_cast<size_t>(s.steps);
      const size_t b = (n - 1) * static_cast<size_t>(step) / static_cast<size_t>(s.steps);
      for (size_t q = (step == 1 ? 0 : a); q <= b; ++q) {
        const Point& pt = pts[q];
        partrack::writpl(pl, {.ip = p, .x = pt.x, .y = pt.y, .zl = pt.zl, .z = pt.z, .t = pt.t, .j = pt.j, .i = pt.i,
                              .k = pt.k, .kstp = step});
      }
    }
  }
  // Endpoints: mostly terminated, one still moving, one stopped in a stop zone, one stranded.
  for (int32_t p = 1; p <= s.particles; ++p) {
    const std::vector<Point>& pts = paths[static_cast<size_t>(p - 1)];
    const Point& a = pts.front();
    const Point& e = pts.back();
    const int32_t code = p == 2 ? 10 * s.steps : p == 3 ? 10 * s.steps + 2 : p == 4 ? -1 : 10 * s.steps + 1;
    partrack::writep(ep, {.izone = 1, .j = e.j, .i = e.i, .k = e.k, .x = e.x, .y = e.y, .zl = e.zl, .t = std::fabs(e.t),
                          .z = e.z, .x0 = a.x, .y0 = a.y, .zl0 = a.zl, .j0 = a.j, .i0 = a.i, .k0 = a.k, .izone0 = 1,
                          .kstp = 1, .icode = code, .tr = 0.0f});
  }
  // Time series: the starts (time point 0), then each time point's positions, particle by
  // particle: the last point of the path at or before the time.
  const float tend = std::fabs(paths[0].back().t);
  for (int32_t tp = 0; tp <= s.time_points; ++tp) {
    const float t = six(tend * tp / (s.time_points + 1));
    for (int32_t p = 1; p <= s.particles; ++p) {
      const std::vector<Point>& pts = paths[static_cast<size_t>(p - 1)];
      size_t q = 0;
      while (q + 1 < pts.size() && std::fabs(pts[q + 1].t) <= t) ++q;
      const Point& pt = pts[q];
      partrack::writts(ts, {.itp = tp, .ip = p, .j = pt.j, .i = pt.i, .k = pt.k, .x = pt.x, .y = pt.y, .z = pt.z,
                            .zl = pt.zl, .t = t, .kstp = 1});
    }
  }
  units.close_all();
  return f;
}

}  // namespace tracks
