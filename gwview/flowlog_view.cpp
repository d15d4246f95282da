// The flow-log picture: cumulative flow against depth for every stored record of flowlog's
// results table, with the measured and simulated points when their files are given.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gwview/canvas.h"
#include "gwview/fail.h"
#include "gwview/model.h"
#include "gwview/output_file.h"
#include "gwview/scales.h"
#include "gwview/views.h"
#include "flowlog/measured_flow.h"
#include "flowlog/results_file.h"

namespace gwview {

namespace {

// Depth and flow pairs of the measured-flow file: lines with two numbers that are neither the
// multiplier ("MULTIPLY") nor the record selector ("TIME"), as flowlog reads them.
std::vector<std::pair<float, float>> measured_points(common::Io& io, const std::string& name) {
  open_input(io, kMeasuredUnit, name, "measured-flow file");
  std::vector<std::pair<float, float>> pts;
  std::string line;
  common::UnitFile& f = io.units.at(kMeasuredUnit);
  while (f.read_line(line) == common::IoStatus::Ok) {
    // Cut before the search, so a keyword beyond column 80 does not count.
    line.resize(std::min<size_t>(line.size(), 80));
    // Lets the keywords below match in either case.
    flowlog::upcase_text(line);
    if (line.find("MULTIPLY") != std::string::npos || line.find("TIME") != std::string::npos) continue;
    float v[2];
    // A line that does not yield two numbers, such as a heading or a blank one, is passed over
    // without a message.
    if (flowlog::parse_reals(line, 2, v) == 0) pts.emplace_back(v[0], v[1]);
  }
  io.units.close(kMeasuredUnit);
  return pts;
}

}  // namespace

void draw_flowlog(common::Io& io, const Options& o) {
  // Depths of the row tops from the discretization file, else row numbers.
  ViewModel m;
  if (!o.dis.empty()) load_model(io, o.dis, "", m);
  open_input(io, kResultsUnit, o.results, "results file");
  flowlog::ResultsTable t;
  std::string why;
  if (!flowlog::read_results(io.units.at(kResultsUnit), m.grid.NROW, t, why))
    fail(io, "cannot read the results file '" + o.results + "': " + why);
  io.units.close(kResultsUnit);
  // The depth loop takes one DELC value for each row of the table, so the row counts must agree
  // before it runs.
  if (!o.dis.empty() && t.nrow != m.grid.NROW)
    fail(io, "the results file '" + o.results + "' has " + std::to_string(t.nrow) +
                 " rows, the discretization file '" + o.dis + "' " + std::to_string(m.grid.NROW));
  std::vector<double> depth(static_cast<size_t>(t.nrow) + 1);
  // Entry r is the top of row r + 1 and the extra last entry the bottom of the last row: a top of
  // 10 and DELC of 2 and 3 give 10, 12, 15. Without a discretization file the entries are the row
  // numbers 1, 2, 3 and so on.
  for (int32_t r = 0; r <= t.nrow; ++r)
    depth[static_cast<size_t>(r)] =
        o.dis.empty() ? r + 1 : (r == 0 ? o.top : depth[static_cast<size_t>(r - 1)] + m.grid.DELC[static_cast<size_t>(r - 1)]);
  std::vector<std::pair<float, float>> measured, simulated;
  if (!o.measured.empty()) measured = measured_points(io, o.measured);
  if (!o.simulated.empty()) {
    open_input(io, kSimulatedUnit, o.simulated, "simulated-flow file");
    if (!flowlog::read_simulated(io.units.at(kSimulatedUnit), simulated, why))
      fail(io, "cannot read the simulated-flow file '" + o.simulated + "': " + why);
    io.units.close(kSimulatedUnit);
  }

  // Curve labels: the total times of the compact records when there is one per curve.
  std::vector<float> times;
  // Successive records with the same time count once. Times 1, 1, 5 give two labels, which are
  // used if the table has two records; otherwise the curves are labelled by record number.
  for (const auto& c : t.compact)
    if (times.empty() || c.totim != times.back()) times.push_back(c.totim);
  const bool timed = static_cast<int32_t>(times.size()) == t.records;

  // Starting from an inverted infinite range lets the first value set both ends.
  double qlo = std::numeric_limits<double>::infinity(), qhi = -qlo;
  for (float v : t.values) qlo = std::min<double>(qlo, v), qhi = std::max<double>(qhi, v);
  for (const auto& p : measured) qlo = std::min<double>(qlo, p.second), qhi = std::max<double>(qhi, p.second);
  for (const auto& p : simulated) qlo = std::min<double>(qlo, p.second), qhi = std::max<double>(qhi, p.second);
  // Equal flows would give an axis of no width: a constant 5 is drawn on 4 to 6.
  if (!(qhi > qlo)) qlo -= 1, qhi += 1;
  // Row numbers end at the last row itself, while depths run on to its bottom.
  double dlo = depth.front(), dhi = o.dis.empty() ? depth[static_cast<size_t>(t.nrow) - 1] : depth.back();
  for (const auto& p : measured) dlo = std::min<double>(dlo, p.first), dhi = std::max<double>(dhi, p.first);
  for (const auto& p : simulated) dlo = std::min<double>(dlo, p.first), dhi = std::max<double>(dhi, p.first);
  if (!(dhi > dlo)) dhi = dlo + 1;

  std::vector<LegendItem> items;
  items.push_back({LegendItem::Heading, kInk, "Flow log"});
  items.push_back({LegendItem::Note, kInk, std::to_string(t.records) + " records, " + std::to_string(t.nrow) + " rows"});
  // Spreads the colours from 0 for the first record to 1 for the last; a single record takes 0,
  // which avoids dividing by zero. The legend and the curves both use it, so they match.
  auto curve_colour = [&](int32_t k) { return sequential(t.records <= 1 ? 0.0 : static_cast<double>(k) / (t.records - 1)); };
  // At most ten curves are named, spread over the records.
  const int32_t named = std::min<int32_t>(t.records, 10);
  for (int32_t q = 0; q < named; ++q) {
    // Picks evenly spaced records including the first and the last: with 19 records and 10 names,
    // k is 0, 2, 4 up to 18.
    const int32_t k = named <= 1 ? 0 : static_cast<int32_t>(std::lround(static_cast<double>(q) * (t.records - 1) / (named - 1)));
    items.push_back({LegendItem::Line, curve_colour(k),
                     timed ? "time " + axis_number(times[static_cast<size_t>(k)]) : "record " + std::to_string(k + 1)});
  }
  if (!measured.empty()) items.push_back({LegendItem::FilledMarker, rgb(0xd55e00), "measured"});
  if (!simulated.empty()) items.push_back({LegendItem::Cross, rgb(0x000000), "simulated at measured depths"});

  // The layout needs the legend's height, so the items must be complete before this.
  Page p = page_layout(o.width, 1.0, 1.0, legend_height(items), false);
  Frame& fr = p.frame;
  const double pad = (qhi - qlo) * 0.04;
  // Leaves 4 percent free on each side of the flow axis: 0 to 100 becomes -4 to 104. The depth
  // axis gets no margin.
  fr.x0 = qlo - pad;
  fr.x1 = qhi + pad;
  fr.y0 = dlo;
  fr.y1 = dhi;
  fr.y_down = true;

  // Opened only after all the inputs have been read, so a bad input stops the run before this.
  OutputFile out(io, o.out);
  Canvas c(out, p.width, p.height);
  cairo_t* cr = c.cr();
  c.title(fr.px0, "Simulated flow log");
  cairo_save(cr);
  cairo_rectangle(cr, fr.px0, fr.py0, fr.px1 - fr.px0, fr.py1 - fr.py0);
  // Keeps curves and markers inside the frame until the restore below, after which the axes and
  // legend can be drawn outside it.
  cairo_clip(cr);
  c.colour(kGridLine);
  c.line_width(0.8);
  // The line of zero flow; the clip hides it when zero is outside the range.
  cairo_move_to(cr, fr.X(0), fr.py0);
  cairo_line_to(cr, fr.X(0), fr.py1);
  cairo_stroke(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.line_width(kPathWidth);
  for (int32_t k = 0; k < t.records; ++k) {
    for (int32_t r = 1; r <= t.nrow; ++r) {
      // The flow of row r is plotted at the top of that row. Rows count from 1 and records from 0.
      const double x = fr.X(t.value(k, r)), y = fr.Y(depth[static_cast<size_t>(r - 1)]);
      if (r == 1) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    c.colour(curve_colour(k));
    cairo_stroke(cr);
  }
  // Pairs hold depth first and flow second, hence the swap. Drawn after the curves so that the
  // markers lie on top.
  for (const auto& q : measured) filled_marker(c, fr.X(q.second), fr.Y(q.first), rgb(0xd55e00));
  for (const auto& q : simulated) cross(c, fr.X(q.second), fr.Y(q.first), rgb(0x000000));
  cairo_restore(cr);
  draw_axes(c, fr, "cumulative flow", o.dis.empty() ? "row" : with_unit("depth", m.length_unit));
  draw_legend(c, p.legend_x, p.legend_y, items);
  // Completes the picture before the commit; an SVG or PDF may still have bytes to write at this
  // point.
  c.finish();
  out.commit();
  report_picture(io, o.out, p);
}

}  // namespace gwview
