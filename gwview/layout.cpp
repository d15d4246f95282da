// Axes, scale bar, legend and markers.
#include "gwview/layout.h"

#include <cmath>

#include "gwview/scales.h"

namespace gwview {

namespace {

// Tick values of nice steps within [a, b].
std::vector<double> ticks(double a, double b, int target) {
  std::vector<double> t;
  // Sorting the limits lets a frame with a reversed range still get its ticks, in ascending order.
  const double lo = std::min(a, b), hi = std::max(a, b);
  const double step = nice_step(hi - lo, target);
  // Starts at the first multiple of the step inside the range: with lo 12, hi 47 and a step of 10,
  // ceil(1.2) is 2, giving 20, 30 and 40. The 1e-9 tolerances keep a tick that rounding has pushed
  // just past a limit. A value that close to zero becomes exactly 0.0, so the label shows no tiny
  // remainder or minus sign.
  for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step)
    t.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  return t;
}

}  // namespace

std::string with_unit(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

void draw_axes(const Canvas& c, const Frame& f, const std::string& xlabel, const std::string& ylabel) {
  cairo_t* cr = c.cr();
  c.colour(kInk);
  c.line_width(1.0);
  // Asks for about one tick per 90 page units across and per 60 down, and never fewer than 2: a
  // frame 630 wide aims at 7. It is a target for nice_step, not an exact count.
  const int xt = std::max(2, static_cast<int>((f.px1 - f.px0) / 90));
  const int yt = std::max(2, static_cast<int>((f.py1 - f.py0) / 60));
  for (double v : ticks(f.x0, f.x1, xt)) {
    const double x = f.X(v);
    cairo_move_to(cr, x, f.py1);
    cairo_line_to(cr, x, f.py1 + 5);
    c.text(x, f.py1 + 8, axis_number(v), kSmallFont, 0.5, 1.0);
  }
  for (double v : ticks(f.y0, f.y1, yt)) {
    const double y = f.Y(v);
    cairo_move_to(cr, f.px0, y);
    cairo_line_to(cr, f.px0 - 5, y);
    c.text(f.px0 - 8, y, axis_number(v), kSmallFont, 1.0, 0.5);
  }
  // Neither loop strokes its marks, so this one call draws them all. It relies on c.text leaving
  // the current path alone.
  cairo_stroke(cr);
  c.text((f.px0 + f.px1) / 2, f.py1 + 36, xlabel, kFontSize, 0.5, 0.0);
  c.text(f.px0 - 46, (f.py0 + f.py1) / 2, ylabel, kFontSize, 0.5, 0.0, M_PI / 2);
  c.colour(kFrameLine);
  cairo_rectangle(cr, f.px0, f.py0, f.px1 - f.px0, f.py1 - f.py0);
  cairo_stroke(cr);
}

void draw_scale_bar(const Canvas& c, const Frame& f, double x, double y, const std::string& unit) {
  const double len = nice_step(std::fabs(f.x1 - f.x0), 5);
  // Measured through the frame's own mapping, so the bar agrees with the axes; fabs covers a
  // mapping that runs leftwards. If 1000 units span 600 page units and the length is 200, the bar
  // is 120 wide.
  const double w = std::fabs(f.X(f.x0 + len) - f.X(f.x0));
  cairo_t* cr = c.cr();
  c.colour(kInk);
  cairo_rectangle(cr, x, y, w / 2, 5);
  cairo_fill(cr);
  c.line_width(1.0);
  // The half-unit inset keeps the outer edge of the 1-wide stroke on the bar's 5-high box. Only
  // the left half was filled, which marks the midpoint.
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, 4);
  cairo_stroke(cr);
  c.text(x + w + 6, y + 2.5, axis_number(len) + (unit.empty() ? "" : " " + unit), kSmallFont, 0.0, 0.5);
}

// The 24 and 18 must match the steps in draw_legend, or space reserved from this sum will not fit
// the panel. A heading and three entries take 24 + 3 * 18 = 78.
double legend_height(const std::vector<LegendItem>& items) {
  double h = 0;
  for (const LegendItem& it : items) h += it.kind == LegendItem::Heading ? 24 : 18;
  return h;
}

// Takes y as the top of the panel and moves it down before drawing each item, so it ends
// legend_height below where it began.
void draw_legend(const Canvas& c, double x, double y, const std::vector<LegendItem>& items) {
  cairo_t* cr = c.cr();
  for (const LegendItem& it : items) {
    if (it.kind == LegendItem::Heading) {
      y += 24;
      c.colour(kInk);
      c.text(x, y - 6, it.label, kFontSize, 0, 0, 0, true);
      continue;
    }
    y += 18;
    // Samples are centred in the 18-high row and, for markers, in the 20-wide sample column;
    // labels begin 8 further right.
    const double cy = y - 9, sx = x + 10;
    switch (it.kind) {
      case LegendItem::Line:
        c.colour(it.colour);
        c.line_width(kPathWidth + 1);  // (wider than the paths, so as not to be taken for one)
        cairo_move_to(cr, x, cy);
        cairo_line_to(cr, x + 20, cy);
        cairo_stroke(cr);
        break;
      case LegendItem::Box:
        c.colour(it.colour);
        cairo_rectangle(cr, x, cy - 6, 20, 12);
        cairo_fill(cr);
        break;
      case LegendItem::OpenMarker: open_marker(c, sx, cy, it.colour); break;
      case LegendItem::FilledMarker: filled_marker(c, sx, cy, it.colour); break;
      case LegendItem::Dot: dot(c, sx, cy, it.colour); break;
      case LegendItem::Cross: cross(c, sx, cy, it.colour); break;
      // Only Note gets here, since headings have already continued: it has no sample, and its
      // label starts at the left edge instead.
      default: break;
    }
    c.colour(kInk);
    c.text(it.kind == LegendItem::Note ? x : x + 28, cy, it.label, kSmallFont, 0, 0.5);
  }
}

namespace {

// A round marker filled with `fill`, its edge drawn in `edge` `width` wide.
void round_marker(const Canvas& c, double x, double y, Rgb fill, Rgb edge, double width) {
  cairo_t* cr = c.cr();
  // Without a fresh path, cairo_arc would join any current point to the start of the circle with a
  // straight line.
  cairo_new_path(cr);
  cairo_arc(cr, x, y, kMarkerRadius, 0, 2 * M_PI);
  c.colour(fill);
  // The path is preserved so that the edge can be stroked over the fill. Half the stroke lies
  // outside the radius: a width of 1.6 makes the marker reach 4.8 from its centre.
  cairo_fill_preserve(cr);
  c.colour(edge);
  c.line_width(width);
  cairo_stroke(cr);
}

}  // namespace

// The white fill is opaque, so whatever was drawn earlier beneath the marker is hidden.
void open_marker(const Canvas& c, double x, double y, Rgb colour) { round_marker(c, x, y, rgb(0xffffff), colour, 1.6); }

void filled_marker(const Canvas& c, double x, double y, Rgb colour) { round_marker(c, x, y, colour, kInk, 0.8); }

void dot(const Canvas& c, double x, double y, Rgb colour) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_arc(cr, x, y, kDotRadius, 0, 2 * M_PI);
  c.colour(colour);
  cairo_fill(cr);
}

// Both diagonals go into one path and one stroke. The path is not reset first, so segments left
// unstroked by a caller would be drawn too.
void cross(const Canvas& c, double x, double y, Rgb colour) {
  cairo_t* cr = c.cr();
  const double r = kMarkerRadius;
  c.colour(colour);
  c.line_width(1.8);
  cairo_move_to(cr, x - r, y - r);
  cairo_line_to(cr, x + r, y + r);
  cairo_move_to(cr, x - r, y + r);
  cairo_line_to(cr, x + r, y - r);
  cairo_stroke(cr);
}

}  // namespace gwview
