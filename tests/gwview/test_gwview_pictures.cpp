// gwview's pictures, checked by content: pixels at known model coordinates of the PNG (the
// pathline colour in the cells the paths cross, the inactive shade in inactive cells), the SVG's
// path elements, the flow-log curves, and the same pictures from the three forms of one run.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "gwview/scales.h"
#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;
using testsupport::read_file;

struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;
  size_t col(const std::string& name) const {
    for (size_t c = 0; c < header.size(); ++c)
      if (header[c] == name) return c;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
};

Csv read_csv(const fs::path& p) {
  Csv csv;
  std::istringstream in(read_file(p));
  std::string line;
  auto split = [](const std::string& l) {
    std::vector<std::string> f;
    std::stringstream s(l);
    std::string x;
    while (std::getline(s, x, ',')) f.push_back(x);
    return f;
  };
  std::getline(in, line);
  csv.header = split(line);
  while (std::getline(in, line)) {
    std::vector<double> r;
    for (const std::string& x : split(line)) r.push_back(std::stod(x));
    csv.rows.push_back(r);
  }
  return csv;
}

unsigned colour_hex(gwview::Rgb c) { return hex(c.r, c.g, c.b); }

struct Flowcase {
  const char* name;
  int32_t layer;   // the layer drawn
  int32_t steps;   // time steps the pathline points are split into
  int j0, j1, i0, i1;  // a block of inactive cells of that layer
};
const Flowcase kFlowcases[] = {{"steady_well", 3, 1, 22, 25, 22, 25}, {"transient", 2, 3, 15, 18, 3, 6}};

TEST(GwviewPlan, PathColoursInCrossedCellsAndInactiveShade) {
  GWT_REQUIRE_FLOWCASES();
  for (const Flowcase& fc : kFlowcases) {
    SCOPED_TRACE(fc.name);
    TempDir d;
    tracks::Spec spec;
    spec.particles = 12;
    spec.steps = fc.steps;
    const TrackRun run = make_run(d.path(), fc.name, partrack::kFormFull, spec);
    ASSERT_EQ(run_gwview(d.path(), {"export", "csv", run.dis, run.pathline, "-o", "p.csv"}).exit_code, 0);
    const std::string layer = std::to_string(fc.layer);
    RunResult r = run_gwview(d.path(), {"plan", run.dis, run.pathline, "--layer", layer, "--color", "particle", "--main",
                                    run.main, "-o", "plan.png"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Frame f = frame_of(r.out);
    const Png png(d / "plan.png");
    ASSERT_TRUE(png.ok());

    // Each segment of the layer, at its middle: the colour of its particle.
    const Csv csv = read_csv(d / "p.csv");
    const size_t cp = csv.col("particle"), cx = csv.col("x"), cy = csv.col("y"), ck = csv.col("layer");
    std::map<int, std::vector<double>> last;  // particle -> previous point
    int checked = 0, matched = 0;
    for (const auto& row : csv.rows) {
      const int p = static_cast<int>(row[cp]);
      auto it = last.find(p);
      if (it != last.end() && it->second[ck] == fc.layer) {
        const double mx = (it->second[cx] + row[cx]) / 2, my = (it->second[cy] + row[cy]) / 2;
        const double len = std::hypot(f.X(row[cx]) - f.X(it->second[cx]), f.Y(row[cy]) - f.Y(it->second[cy]));
        if (len > 8) {  // away from the markers at a path's ends
          ++checked;
          matched += png.near(f.X(mx), f.Y(my), colour_hex(gwview::particle_colour(p)));
        }
      }
      last[p] = row;
    }
    EXPECT_GT(checked, 20);
    EXPECT_GE(matched, checked * 9 / 10) << matched << " of " << checked;

    // Every inactive cell of the block shows the shade at one of its quarter points.
    const partrack::GridModel* g = nullptr;
    partrack::GridModel grid;
    std::string error;
    ASSERT_TRUE(tracks::read_grid(run.dis.string(), grid, error));
    g = &grid;
    for (int i = fc.i0; i <= fc.i1; ++i) {
      for (int j = fc.j0; j <= fc.j1; ++j) {
        const double xl = j == 1 ? 0 : g->XEDGE[j - 2], xr = g->XEDGE[j - 1];
        const double yl = i == g->NROW ? 0 : g->YEDGE[i], yh = g->YEDGE[i - 1];
        bool shaded = false;
        for (double u : {0.25, 0.75})
          for (double v : {0.25, 0.75})
            shaded = shaded || png.pixel(static_cast<int>(f.X(xl + u * (xr - xl))), static_cast<int>(f.Y(yl + v * (yh - yl)))) ==
                                   colour_hex(gwview::kInactiveShade);
        EXPECT_TRUE(shaded) << "cell " << j << ", " << i;
      }
    }
    // Constant-head column 1 in light blue, an active cell white.
    EXPECT_EQ(png.pixel(static_cast<int>(f.X(g->XEDGE[0] * 0.5)), static_cast<int>(f.Y(g->YEDGE[0] * 0.99))),
              colour_hex(gwview::kConstantHeadShade));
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
    tracks::Spec spec;
    spec.particles = 9;
    spec.steps = fc.steps;  // interleaved steps: the paths are put together by particle
    const TrackRun run = make_run(d.path(), fc.name, partrack::kFormBinary, spec);
    for (const char* colour : {"particle", "code"}) {
      ASSERT_EQ(run_gwview(d.path(), {"plan", run.dis, run.pathline, "--color", colour, "--endpoints", run.endpoint, "-o",
                                  "plan.svg"})
                    .exit_code,
                0);
      RunResult r = python(py, d.path(), kCountPaths, {"plan.svg"});
      ASSERT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(std::stoi(r.out), 9) << colour;
    }
    RunResult r = run_gwview(d.path(), {"section", run.dis, run.pathline, "--row", "5", "--color", "particle", "-o", "s.svg"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = python(py, d.path(), kCountPaths, {"s.svg"});
    EXPECT_EQ(std::stoi(r.out), 9);
  }
}

TEST(GwviewForms, ThreeFormsGiveIdenticalPicturesAndExports) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  tracks::Spec spec;
  spec.particles = 7;
  spec.steps = 3;
  std::map<std::string, std::string> first;
  for (int32_t form : {partrack::kFormFull, partrack::kFormCompact, partrack::kFormBinary}) {
    SCOPED_TRACE(form);
    const fs::path dir = d / std::string("form").append(std::to_string(form));
    fs::create_directory(dir);
    const TrackRun run = make_run(dir, "transient", form, spec);
    const std::vector<std::vector<std::string>> runs = {
        {"plan", run.dis, run.pathline, "--main", run.main, "--endpoints", run.endpoint, "-o", "plan.png"},
        {"plan", run.dis, run.endpoint, "--color", "zone", "--main", run.main, "-o", "ep.png"},
        {"plan", run.dis, run.timeseries, "--layer", "1", "-o", "ts.svg"},
        {"section", run.dis, run.pathline, "--column", "7", "--scale", "log", "-o", "sec.png"},
        {"export", "csv", run.dis, run.pathline, "-o", "p.csv"},
        {"export", "csv", run.dis, run.endpoint, "-o", "e.csv"},
        {"export", "csv", run.dis, run.timeseries, "-o", "t.csv"},
        {"export", "vtk", run.dis, run.pathline, "-o", "p.vtp"},
        {"export", "vtk", run.dis, run.endpoint, "-o", "e.vtp"},
    };
    for (const auto& args : runs) {
      RunResult r = run_gwview(dir, args);
      ASSERT_EQ(r.exit_code, 0) << args[0] << ": " << r.err;
      const std::string out = args.back();
      const std::string bytes = read_file(dir / out);
      EXPECT_GT(bytes.size(), 100u) << out;
      if (first.count(out) == 0) {
        first[out] = bytes;
      } else {
        EXPECT_TRUE(bytes == first[out]) << out << " differs from the full form's";
      }
    }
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
