// Small hand-made grids and face flows for the tracking tests: a box of equal cells with optional
// confining beds, flow setters, a listing file in a temporary folder and a pathline recorder.
#pragma once

#include <string>
#include <vector>

#include "common/stop.h"
#include "common/units.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/model/tracking_options.h"
#include "partrack/tracking/flolin.h"
#include "tests/support/test_support.h"

namespace trackfix {

using partrack::CellFlowSet;
using partrack::GridModel;
using partrack::TrackedParticle;

struct Point {
  int32_t particle;
  float X, Y, ZL, Z, time;
  int32_t J, I, K, step;
};

class Recorder final : public partrack::PathlineSink {
 public:
  void point(int32_t particle, float X, float Y, float ZL, float Z, float time, int32_t J, int32_t I, int32_t K,
             int32_t step) override {
    pts.push_back({particle, X, Y, ZL, Z, time, J, I, K, step});
  }
  std::vector<Point> pts;
};

// Shape of a box of equal columns and rows; layers listed from the top down. bed_dz[k] > 0 puts a
// confining bed of that thickness below layer k+1.
struct Shape {
  int32_t ncol = 1, nrow = 1;
  float dx = 1.0f, dy = 1.0f;
  std::vector<float> layer_dz{1.0f};
  std::vector<float> bed_dz{};
  float porosity = 1.0f, bed_porosity = 1.0f;
  float top = 0.0f;  // 0: the top of layer 1 is the total thickness (so the grid bottom is at 0)
};

class Fixture {
 public:
  static constexpr int32_t kListing = 91;

  explicit Fixture(const Shape& s) {
    const int32_t nlay = static_cast<int32_t>(s.layer_dz.size());
    g.NCOL = s.ncol;
    g.NROW = s.nrow;
    g.NLAY = nlay;
    g.DELR.assign(static_cast<size_t>(s.ncol), s.dx);
    g.DELC.assign(static_cast<size_t>(s.nrow), s.dy);
    g.XEDGE.resize(static_cast<size_t>(s.ncol));
    g.YEDGE.resize(static_cast<size_t>(s.nrow));
    float x = 0.0f;
    for (int32_t j = 0; j < s.ncol; ++j) g.XEDGE[static_cast<size_t>(j)] = (x += s.dx);
    float y = 0.0f;
    for (int32_t i = s.nrow - 1; i >= 0; --i) g.YEDGE[static_cast<size_t>(i)] = (y += s.dy);
    g.LAYCON.assign(static_cast<size_t>(nlay), 0);
    g.CBINDEX.assign(static_cast<size_t>(nlay), 0);
    int32_t ncbd = 0;
    for (size_t k = 0; k < s.bed_dz.size() && k < static_cast<size_t>(nlay); ++k)
      if (s.bed_dz[k] > 0.0f) g.CBINDEX[k] = ++ncbd;
    g.NCBD = ncbd;
    const size_t layer = static_cast<size_t>(s.ncol) * static_cast<size_t>(s.nrow);
    g.TOPELEV.resize(layer * static_cast<size_t>(nlay));
    g.BOTELEV.resize(layer * static_cast<size_t>(nlay));
    float total = 0.0f;
    for (int32_t k = 0; k < nlay; ++k) {
      total += s.layer_dz[static_cast<size_t>(k)];
      if (static_cast<size_t>(k) < s.bed_dz.size()) total += s.bed_dz[static_cast<size_t>(k)];
    }
    float z = s.top != 0.0f ? s.top : total;
    for (int32_t k = 0; k < nlay; ++k) {
      const float top = z, bot = z - s.layer_dz[static_cast<size_t>(k)];
      for (size_t c = 0; c < layer; ++c) {
        g.TOPELEV[layer * static_cast<size_t>(k) + c] = top;
        g.BOTELEV[layer * static_cast<size_t>(k) + c] = bot;
      }
      z = bot;
      if (static_cast<size_t>(k) < s.bed_dz.size()) z -= s.bed_dz[static_cast<size_t>(k)];
    }
    g.IBOUND.assign(layer * static_cast<size_t>(nlay), 1);
    g.POROSITY.assign(layer * static_cast<size_t>(nlay + ncbd), s.porosity);
    for (size_t c = layer * static_cast<size_t>(nlay); c < g.POROSITY.size(); ++c) g.POROSITY[c] = s.bed_porosity;
    g.HDRY = -999.0f;
    f.resize(s.ncol, s.nrow, nlay);
    for (size_t c = 0; c < f.HEAD.size(); ++c) f.HEAD[c] = g.TOPELEV[c];
    f.IBOUND = g.IBOUND;

    listing_path = (dir / "listing.txt").string();
    units.open(kListing, listing_path, common::OpenStatus::New, common::Form::Text);
    ctx.STEADY = 1;
    ctx.step = 1;
    ctx.listing_unit = kListing;
    ctx.units = &units;
    ctx.pathline = &rec;
    opt.output_mode = 1;
  }

  float& qx(int32_t j, int32_t i, int32_t k) { return f.QX[f.qx(j, i, k)]; }
  float& qy(int32_t j, int32_t i, int32_t k) { return f.QY[f.qy(j, i, k)]; }
  float& qz(int32_t j, int32_t i, int32_t k) { return f.QZ[f.qz(j, i, k)]; }
  int32_t& ibound(int32_t j, int32_t i, int32_t k) { return g.IBOUND[g.cell(j, i, k)]; }
  float& head(int32_t j, int32_t i, int32_t k) { return f.HEAD[f.cell(j, i, k)]; }

  // The same flow Q through every x face (toward larger x) of every row and layer.
  void uniform_x(float q) {
    for (float& v : f.QX) v = q;
  }
  // Every face flow reversed, as backward tracking sees the flows.
  void flip() {
    for (float& v : f.QX) v = -v;
    for (float& v : f.QY) v = -v;
    for (float& v : f.QZ) v = -v;
  }

  // A particle in cell (J, I, K) at local coordinates (xl, yl) across the cell and local z zl.
  TrackedParticle particle(int32_t j, int32_t i, int32_t k, float xl, float yl, float zl, float t = 0.0f) const {
    TrackedParticle p;
    p.number = 7;
    p.J = j;
    p.I = i;
    p.K = k;
    const float x1 = j > 1 ? g.XEDGE[static_cast<size_t>(j - 2)] : 0.0f, x2 = g.XEDGE[static_cast<size_t>(j - 1)];
    const float y1 = i < g.NROW ? g.YEDGE[static_cast<size_t>(i)] : 0.0f, y2 = g.YEDGE[static_cast<size_t>(i - 1)];
    p.X = (1.0f - xl) * x1 + xl * x2;
    p.Y = (1.0f - yl) * y1 + yl * y2;
    p.ZL = zl;
    p.T = t;
    p.start_cell = g.node(j, i, k);
    return p;
  }

  int32_t track(TrackedParticle& p, float tmax, int32_t limit = partrack::kLimitStepEnd) {
    return partrack::flolin(p, tmax, static_cast<partrack::LimitCode>(limit), g, f, opt, ctx);
  }

  // Runs one call that must end the run; returns the exit code and leaves the listing text in `listing`.
  int32_t track_fatal(TrackedParticle& p, float tmax) {
    int32_t code = 0;
    try {
      track(p, tmax);
    } catch (const common::RunStopped& s) {
      code = s.exit_code;
    }
    units.close(kListing);
    listing = testsupport::read_file(listing_path);
    return code;
  }

  testsupport::TempDir dir;
  common::UnitTable units;
  std::string listing_path, listing;
  GridModel g;
  CellFlowSet f;
  partrack::TrackingOptions opt;
  partrack::TrackingContext ctx;
  Recorder rec;
};

}  // namespace trackfix
