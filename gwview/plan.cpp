// The plan view: grid, cell shades, particles, axes, scale bar and legend.
#include <algorithm>

#include "gwview/canvas.h"
#include "gwview/fail.h"
#include "gwview/model.h"
#include "gwview/particles.h"
#include "gwview/records.h"
#include "gwview/scales.h"
#include "gwview/views.h"

namespace gwview {

namespace {

enum class Shade { None, Inactive, ConstantHead };

// Layer K's shade of cell (J, I); over all layers (K = 0) a column is inactive when every layer
// is, constant head when any layer is.
Shade shade(const ViewModel& m, int32_t j, int32_t i, int32_t k) {
  if (!m.has_ibound()) return Shade::None;
  if (k > 0) {
    const int32_t v = m.grid.IBOUND[m.grid.cell(j, i, k)];
    return v == 0 ? Shade::Inactive : v < 0 ? Shade::ConstantHead : Shade::None;
  }
  bool all_inactive = true, any_ch = false;
  for (int32_t l = 1; l <= m.grid.NLAY; ++l) {
    const int32_t v = m.grid.IBOUND[m.grid.cell(j, i, l)];
    all_inactive = all_inactive && v == 0;
    any_ch = any_ch || v < 0;
  }
  return all_inactive ? Shade::Inactive : any_ch ? Shade::ConstantHead : Shade::None;
}

}  // namespace

void draw_plan(common::Io& io, const Options& o) {
  ViewModel m;
  load_model(io, o.dis, o.main, m);
  const partrack::GridModel& g = m.grid;
  if (o.layer > g.NLAY)
    usage_error(io, "--layer " + std::to_string(o.layer) + ": the grid has " + std::to_string(g.NLAY) + " layers",
                "plan");
  const RecordStore f(io, m, o.file, o.kind, Values::TextDigits);
  const ParticlePainter painter(io, o, m, f);

  std::vector<LegendItem> items;
  painter.legend(items);
  items.push_back({LegendItem::Heading, kInk, o.layer > 0 ? "Layer " + std::to_string(o.layer) : "All layers"});
  if (m.has_ibound()) {
    items.push_back({LegendItem::Box, kInactiveShade, "inactive cell"});
    items.push_back({LegendItem::Box, kConstantHeadShade, "constant-head cell"});
  }
  Page p = page_layout(o.width, m.height() / m.width(), 1.5, legend_height(items), true);
  Frame& fr = p.frame;
  fr.x0 = 0;
  fr.x1 = m.width();
  fr.y0 = 0;
  fr.y1 = m.height();

  OutputFile out(io, o.out);
  Canvas c(out, p.width, p.height);
  cairo_t* cr = c.cr();
  c.title(fr.px0, o.layer > 0 ? "Plan view, layer " + std::to_string(o.layer) : "Plan view");

  cairo_save(cr);
  // Markers on the edges of the model show whole: the clip leaves room for them.
  const double room = kMarkerRadius + 1.5;
  cairo_rectangle(cr, fr.px0 - room, fr.py0 - room, fr.px1 - fr.px0 + 2 * room, fr.py1 - fr.py0 + 2 * room);
  cairo_clip(cr);
  // Shades, one rectangle per run of equal cells along a row.
  for (int32_t i = 1; i <= g.NROW && m.has_ibound(); ++i) {
    for (int32_t j = 1; j <= g.NCOL;) {
      const Shade s = shade(m, j, i, o.layer);
      int32_t e = j;
      while (e < g.NCOL && shade(m, e + 1, i, o.layer) == s) ++e;
      if (s != Shade::None) {
        c.colour(s == Shade::Inactive ? kInactiveShade : kConstantHeadShade);
        const double x0 = fr.X(m.x_left(j)), x1 = fr.X(m.x_right(e));
        const double y0 = fr.Y(m.y_high(i)), y1 = fr.Y(m.y_low(i));
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_fill(cr);
      }
      j = e + 1;
    }
  }
  // Grid lines, leaving out those closer than two page units to the last one drawn.
  c.colour(kGridLine);
  c.line_width(0.6);
  double last = -1e9;
  for (int32_t j = 1; j < g.NCOL; ++j) {
    const double x = fr.X(m.x_right(j));
    if (x - last < 2.0) continue;
    cairo_move_to(cr, x, fr.py0);
    cairo_line_to(cr, x, fr.py1);
    last = x;
  }
  last = -1e9;
  for (int32_t i = 1; i < g.NROW; ++i) {
    const double y = fr.Y(m.y_low(i));
    if (y - last < 2.0) continue;
    cairo_move_to(cr, fr.px0, y);
    cairo_line_to(cr, fr.px1, y);
    last = y;
  }
  cairo_stroke(cr);
  painter.draw(c, [&](int32_t k, double x, double y, double, double& px, double& py) {
    if (o.layer > 0 && k != o.layer) return false;
    px = fr.X(x);
    py = fr.Y(y);
    return true;
  });
  cairo_restore(cr);

  draw_axes(c, fr, with_unit("x", m.length_unit), with_unit("y", m.length_unit));
  draw_scale_bar(c, fr, fr.px0, p.scale_bar_y, m.length_unit);
  draw_legend(c, p.legend_x, p.legend_y, items);
  c.finish();
  out.commit();
  report_picture(io, o.out, p);
}

}  // namespace gwview
