// The vertical section along a row or a column: layers, confining beds, cell shades and the
// paths projected onto the section plane.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gwview/canvas.h"
#include "gwview/fail.h"
#include "gwview/model.h"
#include "gwview/particles.h"
#include "gwview/records.h"
#include "gwview/scales.h"
#include "gwview/views.h"

namespace gwview {

namespace {

// A vertical exaggeration that makes the section about half as high as wide: 1, 2 or 5 times a
// power of ten, not above what that height needs, and never below 1.
double chosen_exaggeration(double across, double zrange) {
  const double raw = 0.5 * across / zrange;
  if (!(raw > 1.0) || !std::isfinite(raw)) return 1.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {5.0, 2.0, 1.0})
    if (m * p <= raw * 1.0000001) return m * p;
  return p;
}

}  // namespace

void draw_section(common::Io& io, const Options& o) {
  ViewModel m;
  load_model(io, o.dis, o.main, m);
  const partrack::GridModel& g = m.grid;
  const bool along_row = o.row > 0;
  if (along_row && o.row > g.NROW)
    usage_error(io, "--row " + std::to_string(o.row) + ": the grid has " + std::to_string(g.NROW) + " rows", "section");
  if (!along_row && o.column > g.NCOL)
    usage_error(io, "--column " + std::to_string(o.column) + ": the grid has " + std::to_string(g.NCOL) + " columns",
                "section");
  const RecordStore f(io, m, o.file, o.kind, Values::TextDigits);
  const ParticlePainter painter(io, o, m, f);

  // The cells of the section, left to right: along a row the columns 1..NCOL (x grows), along a
  // column the rows NROW..1 (y grows).
  const int32_t n = along_row ? g.NCOL : g.NROW;
  auto cell_jk = [&](int32_t s, int32_t& j, int32_t& i) {
    j = along_row ? s : o.column;
    i = along_row ? o.row : g.NROW + 1 - s;
  };
  auto left = [&](int32_t s) {
    int32_t j, i;
    cell_jk(s, j, i);
    return along_row ? m.x_left(j) : m.y_low(i);
  };
  auto right = [&](int32_t s) {
    int32_t j, i;
    cell_jk(s, j, i);
    return along_row ? m.x_right(j) : m.y_high(i);
  };
  double zlo = std::numeric_limits<double>::infinity(), zhi = -zlo;
  for (size_t c = 0; c < g.cells(); ++c) {
    zlo = std::min<double>(zlo, g.BOTELEV[c]);
    zhi = std::max<double>(zhi, g.TOPELEV[c]);
  }
  if (f.summary().count > 0) {
    zlo = std::min(zlo, f.summary().zmin);
    zhi = std::max(zhi, f.summary().zmax);
  }
  if (!(zhi > zlo)) zhi = zlo + 1.0;
  const double across = along_row ? m.width() : m.height();
  const double ve = o.vexag > 0 ? o.vexag : chosen_exaggeration(across, zhi - zlo);

  std::vector<LegendItem> items;
  painter.legend(items);
  items.push_back({LegendItem::Heading, kInk, "Section"});
  if (g.NCBD > 0) items.push_back({LegendItem::Box, kBedShade, "confining bed"});
  if (m.has_ibound()) {
    items.push_back({LegendItem::Box, kInactiveShade, "inactive cell"});
    items.push_back({LegendItem::Box, kConstantHeadShade, "constant-head cell"});
  }
  items.push_back({LegendItem::Note, kInk, "vertical exaggeration " + axis_number(ve) + "x"});

  Page p = page_layout(o.width, (zhi - zlo) * ve / across, 1.2, legend_height(items), false);
  Frame& fr = p.frame;
  fr.x0 = 0;
  fr.x1 = across;
  fr.y0 = zlo;
  fr.y1 = zhi;
  // A frame capped in height keeps the exaggeration: the data range grows to fill it.
  const double need = (fr.px1 - fr.px0) / across * (zhi - zlo) * ve;
  if (need < fr.py1 - fr.py0 - 0.5) fr.y1 = zlo + (zhi - zlo) * (fr.py1 - fr.py0) / need;

  OutputFile out(io, o.out);
  Canvas c(out, p.width, p.height);
  cairo_t* cr = c.cr();
  c.title(fr.px0, along_row ? "Section along row " + std::to_string(o.row)
                            : "Section along column " + std::to_string(o.column));

  cairo_save(cr);
  // Markers on the edges of the model show whole: the clip leaves room for them.
  const double room = kMarkerRadius + 1.5;
  cairo_rectangle(cr, fr.px0 - room, fr.py0 - room, fr.px1 - fr.px0 + 2 * room, fr.py1 - fr.py0 + 2 * room);
  cairo_clip(cr);
  auto box = [&](int32_t s, double zb, double zt, Rgb col) {
    const double x0 = fr.X(left(s)), x1 = fr.X(right(s)), y0 = fr.Y(zt), y1 = fr.Y(zb);
    c.colour(col);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
  };
  for (int32_t s = 1; s <= n; ++s) {
    int32_t j, i;
    cell_jk(s, j, i);
    for (int32_t k = 1; k <= g.NLAY; ++k) {
      if (m.has_ibound()) {
        const int32_t v = g.IBOUND[g.cell(j, i, k)];
        if (v <= 0) box(s, m.bottom(j, i, k), m.top(j, i, k), v == 0 ? kInactiveShade : kConstantHeadShade);
      }
      if (k < g.NLAY && g.CBINDEX[static_cast<size_t>(k - 1)] > 0)
        box(s, m.bed_bottom(j, i, k), m.bottom(j, i, k), kBedShade);
    }
  }
  // Cell edges between neighbouring columns (rows), from the lower bottom to the higher top.
  c.colour(kGridLine);
  c.line_width(0.6);
  for (int32_t s = 1; s < n; ++s) {
    int32_t j, i, j2, i2;
    cell_jk(s, j, i);
    cell_jk(s + 1, j2, i2);
    const double lo = std::min(m.bed_bottom(j, i, g.NLAY), m.bed_bottom(j2, i2, g.NLAY));
    const double hi = std::max(m.top(j, i, 1), m.top(j2, i2, 1));
    cairo_move_to(cr, fr.X(right(s)), fr.Y(lo));
    cairo_line_to(cr, fr.X(right(s)), fr.Y(hi));
  }
  cairo_stroke(cr);
  // Layer boundaries: the top of every layer, the bottom of every layer and bed, as steps.
  c.colour(kLayerLine);
  c.line_width(1.0);
  auto steps = [&](auto z_of) {
    for (int32_t s = 1; s <= n; ++s) {
      int32_t j, i;
      cell_jk(s, j, i);
      const double y = fr.Y(z_of(j, i));
      if (s == 1) cairo_move_to(cr, fr.X(left(s)), y);
      else cairo_line_to(cr, fr.X(left(s)), y);
      cairo_line_to(cr, fr.X(right(s)), y);
    }
    cairo_stroke(cr);
  };
  for (int32_t k = 1; k <= g.NLAY; ++k) {
    steps([&](int32_t j, int32_t i) { return m.top(j, i, k); });
    steps([&](int32_t j, int32_t i) { return m.bottom(j, i, k); });
  }
  painter.draw(c, [&](int32_t, double x, double y, double z, double& px, double& py) {
    px = fr.X(along_row ? x : y);
    py = fr.Y(z);
    return true;
  });
  cairo_restore(cr);

  draw_axes(c, fr, with_unit(along_row ? "x" : "y", m.length_unit), with_unit("elevation", m.length_unit));
  draw_legend(c, p.legend_x, p.legend_y, items);
  c.finish();
  out.commit();
  report_picture(io, o.out, p);
}

}  // namespace gwview
