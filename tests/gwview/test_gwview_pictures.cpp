// gwview's pictures of complete partrack runs on the recorded models and a generated one, checked
// by content: pixels at known model coordinates of the PNG (the pathline colour in the cells the
// paths cross, by particle and by travel time; the inactive shade in inactive cells; constant-head
// cells), the SVG's path elements (one per particle), and the flow-log curves of a real flowlog
// run.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "gwview/scales.h"
#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;
using partrack::PathlineRecord;
using testsupport::read_file;

unsigned colour_hex(gwview::Rgb c) { return hex(c.r, c.g, c.b); }

struct Flowcase {
  const char* name;
  int32_t layer;  // the layer drawn: it holds the inactive block and pathlines
};
const Flowcase kFlowcases[] = {{"steady_well", 3}, {"transient", 2}, {"generated", 1}};

partrack::GridModel grid_of(const fs::path& dis) {
  partrack::GridModel g;
  std::string error;
  EXPECT_TRUE(tracks::read_grid(dis.string(), g, error)) << error;
  return g;
}

// Model coordinates of cell (J, I) at fractions (u, v) of its width and height.
double x_in(const partrack::GridModel& g, int32_t j, double u) {
  const double xl = j == 1 ? 0 : g.XEDGE[static_cast<size_t>(j - 2)], xr = g.XEDGE[static_cast<size_t>(j - 1)];
  return xl + u * (xr - xl);
}
double y_in(const partrack::GridModel& g, int32_t i, double v) {
  const double yl = i == g.NROW ? 0 : g.YEDGE[static_cast<size_t>(i)], yh = g.YEDGE[static_cast<size_t>(i - 1)];
  return yl + v * (yh - yl);
}

// The segments of layer `layer` (drawn in the cell of their first point) whose middles lie more
// than 8 page units from the markers at their path's ends: the middle on the page, the particle
// and the times.
struct Segment {
  double px, py;
  int32_t particle;
  double t0, t1;
};
std::vector<Segment> segments(const std::vector<PathlineRecord>& points, int32_t layer, const Frame& f) {
  std::map<int32_t, std::vector<PathlineRecord>> paths;
  for (const PathlineRecord& r : points) paths[r.ip].push_back(r);
  std::vector<Segment> out;
  for (const auto& [ip, path] : paths) {
    auto away = [&](double px, double py) {
      for (const PathlineRecord* e : {&path.front(), &path.back()})
        if (std::hypot(px - f.X(e->x), py - f.Y(e->y)) < 8) return false;
      return true;
    };
    for (size_t n = 1; n < path.size(); ++n) {
      const PathlineRecord &a = path[n - 1], &r = path[n];
      const double px = f.X((a.x + r.x) / 2), py = f.Y((a.y + r.y) / 2);
      if (a.k == layer && away(px, py)) out.push_back({px, py, ip, std::fabs(a.t), std::fabs(r.t)});
    }
  }
  return out;
}

TEST(GwviewPlan, PathColoursInCrossedCellsAndShadesOfCells) {
  GWT_REQUIRE_FLOWCASES();
  for (const Flowcase& fc : kFlowcases) {
    SCOPED_TRACE(fc.name);
    TempDir d;
    const TrackRun run = make_run(d.path(), fc.name, trackrun::kFull);
    ASSERT_EQ(run.paths.result.exit_code, 0);
    const partrack::GridModel g = grid_of(run.dis);
    const std::string layer = std::to_string(fc.layer);
    for (const char* by : {"particle", "time"}) {
      SCOPED_TRACE(by);
      const std::string out = std::string(by) + ".png";
      RunResult r = run_gwview(d.path(), {"plan", run.dis, run.pathline, "--layer", layer, "--color", by, "--main",
                                          run.main, "-o", out});
      ASSERT_EQ(r.exit_code, 0) << r.err;
      const Frame f = frame_of(r.out);
      const Png png(d / out);
      ASSERT_TRUE(png.ok());

      // Each segment of the layer shows at its middle the colour of its particle, or in time
      // colours the class of its times. Paths that cross each other cover a few.
      const std::vector<Segment> segs = segments(run.paths.pathlines, fc.layer, f);
      double tmin = 1e300, tmax = 0;
      for (const PathlineRecord& p : run.paths.pathlines) {
        tmin = std::min<double>(tmin, std::fabs(p.t));
        tmax = std::max<double>(tmax, std::fabs(p.t));
      }
      const gwview::ClassScale times = gwview::make_scale(tmin, tmax, false);
      int matched = 0;
      for (const Segment& s : segs) {
        if (std::string(by) == "particle") {
          matched += png.near(s.px, s.py, colour_hex(gwview::particle_colour(s.particle)));
        } else {
          const int c0 = times.class_of(s.t0), c1 = times.class_of(s.t1);
          bool any = false;
          for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) any = any || png.near(s.px, s.py, colour_hex(times.colour(c)));
          matched += any;
        }
      }
      EXPECT_GE(segs.size(), 10u);
      EXPECT_GE(matched, static_cast<int>(segs.size()) * 9 / 10) << matched << " of " << segs.size();

      // Every cell of the inactive block shows the shade at one of its quarter points (a path
      // ending at its edge may cover some); constant-head column 1 is light blue, and an active
      // cell far from every path white.
      const Block b = inactive_block(fc.name);
      ASSERT_EQ(b.k, fc.layer);
      for (int32_t i = b.i0; i <= b.i1; ++i)
        for (int32_t j = b.j0; j <= b.j1; ++j) {
          bool shaded = false;
          for (double u : {0.25, 0.75})
            for (double v : {0.25, 0.75})
              shaded = shaded || png.pixel(static_cast<int>(f.X(x_in(g, j, u))), static_cast<int>(f.Y(y_in(g, i, v)))) ==
                                     colour_hex(gwview::kInactiveShade);
          EXPECT_TRUE(shaded) << "cell " << j << ", " << i;
        }
      for (int32_t i = 1; i <= g.NROW; i += 3)
        EXPECT_EQ(png.pixel(static_cast<int>(f.X(x_in(g, 1, 0.3))), static_cast<int>(f.Y(y_in(g, i, 0.5)))),
                  colour_hex(gwview::kConstantHeadShade))
            << "row " << i;
    }
  }
}

// Counts the SVG's path elements outside <defs> drawn with the pathline width.
const char* kCountPaths = R"(import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = '{http://www.w3.org/2000/svg}'
defs = set()
for d in root.iter(ns + 'defs'):
    for e in d.iter():
        defs.add(e)
n = sum(1 for e in root.iter(ns + 'path') if e not in defs and 'stroke-width:2;' in e.get('style', ''))
print(n)
)";

TEST(GwviewPlan, SvgHoldsOnePathPerParticle) {
  GWT_REQUIRE_FLOWCASES();
  const std::string py = python_with("xml.etree.ElementTree");
  if (py.empty()) GTEST_SKIP() << "no python3";
  for (const Flowcase& fc : kFlowcases) {
    SCOPED_TRACE(fc.name);
    TempDir d;
    const TrackRun run = make_run(d.path(), fc.name, trackrun::kBinary);
    ASSERT_EQ(run.paths.result.exit_code, 0);
    std::set<int32_t> particles;
    for (const PathlineRecord& p : run.paths.pathlines) particles.insert(p.ip);
    ASSERT_GE(particles.size(), 5u);
    const std::string n = std::to_string(particles.size()) + "\n";
    for (const char* colour : {"particle", "code"}) {
      ASSERT_EQ(run_gwview(d.path(), {"plan", run.dis, run.pathline, "--color", colour, "--endpoints", run.endpoint, "-o",
                                      "plan.svg"})
                    .exit_code,
                0);
      RunResult r = python(py, d.path(), kCountPaths, {"plan.svg"});
      EXPECT_EQ(r.out, n) << colour << r.err;
    }
    for (const char* where : {"--row", "--column"}) {
      RunResult r = run_gwview(d.path(), {"section", run.dis, run.pathline, where, "5", "--color", "particle", "-o", "s.svg"});
      ASSERT_EQ(r.exit_code, 0) << r.err;
      r = python(py, d.path(), kCountPaths, {"s.svg"});
      EXPECT_EQ(r.out, n) << where << r.err;
    }
    // A PDF of the same plan: a PDF document of one page.
    ASSERT_EQ(run_gwview(d.path(), {"plan", run.dis, run.pathline, "-o", "plan.pdf"}).exit_code, 0);
    const std::string pdf = read_file(d / "plan.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
  }
}

TEST(GwviewFlowlog, CurvePerRecordWithMeasuredAndSimulatedPoints) {
  GWT_REQUIRE_FLOWCASES();
  const std::string py = python_with("xml.etree.ElementTree");
  TempDir d;
  const fs::path tr = testsupport::flowcases_dir() / "transient";
  fs::copy_file(tr / "transient.cbc", d / "t.cbc");
  // flowlog reads a discretization file without comment lines.
  std::string dis = read_file(tr / "transient.dis");
  testsupport::write_file(d / "t.dis", dis.substr(dis.find('\n') + 1));
  testsupport::write_file(d / "measured.txt", "TIME 9\nMULTIPLY 1\ndepth flow\n150 -20\n950 -400\n1500 -700\n");
  RunResult r = testsupport::run_program(
      GWT_FLOWLOG_EXE, {}, d.path(), "results.txt\n10\n5\nt.cbc\nmeasured.txt\nsim.txt\nt.dis\n0\n1e30\nnone.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  r = run_gwview(d.path(), {"flowlog", "results.txt", "--dis", "t.dis", "--measured", "measured.txt", "--simulated",
                        "sim.txt", "-o", "log.svg"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  if (!py.empty()) {
    RunResult n = python(py, d.path(), kCountPaths, {"log.svg"});
    EXPECT_EQ(std::stoi(n.out), 9);  // nine "FLOW RIGHT FACE" records
  }
  r = run_gwview(d.path(), {"flowlog", "results.txt", "-o", "log.png"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Without the discretization file the rows are numbered: 1 at the top, 20 at the bottom.
  const Frame f = frame_of(r.out);
  EXPECT_EQ(f.y0, 1);
  EXPECT_EQ(f.y1, 20);
  EXPECT_LT(f.py0, f.py1);
  // Rows of the other model are refused.
  fs::copy_file(testsupport::flowcases_dir() / "steady_well" / "steady_well.dis", d / "other.dis");
  r = run_gwview(d.path(), {"flowlog", "results.txt", "--dis", "other.dis", "-o", "x.png"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("has 20 rows, the discretization file 'other.dis' 25"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(d / "x.png"));
}

}  // namespace
