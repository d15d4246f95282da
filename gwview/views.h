// The verbs that draw: plan view, vertical section and flow log, and the page layout they share.
#pragma once

#include "common/io.h"
#include "gwview/layout.h"
#include "gwview/options.h"

namespace gwview {

// A page of width `width` with a frame of the given aspect (height / width of the frame, capped
// at `max_aspect`) beside a legend of `legend_h`, room for axes below and left and a title above.
struct Page {
  double width = 0, height = 0;
  Frame frame;
  double legend_x = 0, legend_y = 0;
  double scale_bar_y = 0;  // where a scale bar can go, below the axis labels
};
Page page_layout(double width, double aspect, double max_aspect, double legend_h, bool scale_bar);

// The line on standard output that tells where the frame lies: "wrote OUT: W x H; frame x X0 to
// X1 -> PX0 to PX1, y Y0 to Y1 -> PY0 to PY1", page coordinates from the top left corner.
void report_picture(common::Io& io, const std::string& out, const Page& p);

void draw_plan(common::Io& io, const Options& o);
void draw_section(common::Io& io, const Options& o);
void draw_flowlog(common::Io& io, const Options& o);

}  // namespace gwview
