// What every picture has around its data: the frame that maps data to the page, the axes with
// their ticks and labels, the scale bar, the title and the legend panel.
#pragma once

#include <string>
#include <vector>

#include "gwview/canvas.h"

namespace gwview {

// A data rectangle drawn in a page box. Page y grows downwards; data y grows upwards unless
// `y_down` (depths).
struct Frame {
  double px0 = 0, py0 = 0, px1 = 1, py1 = 1;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  bool y_down = false;
  double X(double x) const { return px0 + (x - x0) / (x1 - x0) * (px1 - px0); }
  double Y(double y) const {
    const double f = (y - y0) / (y1 - y0);
    return y_down ? py0 + f * (py1 - py0) : py1 - f * (py1 - py0);
  }
};

inline constexpr double kMargin = 16, kAxisRoom = 58, kTitleRoom = 34, kLegendWidth = 230;
inline constexpr double kFontSize = 12, kSmallFont = 10.5, kTitleFont = 14;

// Ticks and labels outside the frame on its bottom and left edges, and the frame itself.
void draw_axes(const Canvas& c, const Frame& f, const std::string& xlabel, const std::string& ylabel);

// A bar of a nice length, about a fifth of the frame's width, with its length and unit, its left
// end at page (x, y).
void draw_scale_bar(const Canvas& c, const Frame& f, double x, double y, const std::string& unit);

struct LegendItem {
  enum Kind { Heading, Line, Box, OpenMarker, FilledMarker, Dot, Cross, Note } kind;
  Rgb colour;
  std::string label;
};

double legend_height(const std::vector<LegendItem>& items);
void draw_legend(const Canvas& c, double x, double y, const std::vector<LegendItem>& items);

// Markers in page units.
inline constexpr double kMarkerRadius = 4.0, kDotRadius = 2.5, kPathWidth = 2.0;
void open_marker(const Canvas& c, double x, double y, Rgb colour);
void filled_marker(const Canvas& c, double x, double y, Rgb colour);
void dot(const Canvas& c, double x, double y, Rgb colour);
void cross(const Canvas& c, double x, double y, Rgb colour);

// "x (m)" or "x" when the unit is not known.
std::string with_unit(const std::string& name, const std::string& unit);

}  // namespace gwview
