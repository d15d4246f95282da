// Page layout and the report of a written picture.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gwview/views.h"

namespace gwview {

// The plot width is what the page width leaves after the margins, axis room and legend, and the
// heights follow from it. The model ranges x0 to y1 of the frame are left for the caller to set.
Page page_layout(double width, double aspect, double max_aspect, double legend_h, bool scale_bar) {
  Page p;
  p.width = std::round(width);
  double pw = p.width - kAxisRoom - 2 * kMargin - kLegendWidth;
  double ph = pw * std::min(aspect, max_aspect);
  const double below = kAxisRoom + (scale_bar ? 28 : 0);
  // A legend taller than the frame lengthens the page, not the frame.
  p.height = std::round(kTitleRoom + std::max(ph, legend_h) + below + kMargin);
  p.frame.px0 = kMargin + kAxisRoom;
  p.frame.py0 = kTitleRoom;
  p.frame.px1 = p.frame.px0 + pw;
  p.frame.py1 = p.frame.py0 + ph;
  p.legend_x = p.frame.px1 + 2 * kMargin;
  p.legend_y = kTitleRoom - 24;
  p.scale_bar_y = p.frame.py1 + kAxisRoom + 4;
  return p;
}

// Needs the model ranges of the frame filled in, since Y() maps them here. A line over 511
// characters is cut.
void report_picture(common::Io& io, const std::string& out, const Page& p) {
  const Frame& f = p.frame;
  char b[512];
  std::snprintf(b, sizeof b, "wrote %s: %g x %g; frame x %.9g to %.9g -> %.9g to %.9g, y %.9g to %.9g -> %.9g to %.9g",
                out.c_str(), p.width, p.height, f.x0, f.x1, f.px0, f.px1, f.y0, f.y1, f.Y(f.y0), f.Y(f.y1));
  io.con.line(b);
}

}  // namespace gwview
