// What the gwview tests share: complete partrack runs on the recorded flow models (and on a
// generated one) in any of the three output forms, running gwview, the frame line it prints, PNG
// pixels read back with cairo, and Python (with Debian's VTK where it is installed) for reading
// exports back. Synthetic tracking results on a real grid (tools/tracks) remain for the tests of
// the grouping passes, which need a chosen interleaving of time steps.
#pragma once

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "partrack/tracking/output_form.h"
#include "tests/partrack/tracking_run.h"
#include "tests/support/test_support.h"
#include "tools/tracks/tracks.h"

namespace gwview_test {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::TempDir;

// The files of one tracked model: the discretization and main data files, the endpoint and
// pathline files of a run in pathline mode and the time-series file of a run in time-series mode
// (same particles), and what the runs wrote as partrack's reader reads it.
struct TrackRun {
  fs::path dis, main, endpoint, pathline, timeseries;
  trackrun::Model model;
  trackrun::RunOutput paths, series;
};

// The models the tests track on, with their cell types and zones:
// - "steady_well": 3 layers of 25 x 25 cells refined toward the pumping well (13, 13, 2); column 1
//   constant head, cells 22-25 of rows 22-25 of layer 3 inactive, zone 2 in rows 14-25 of layer 1;
// - "transient": 2 layers of 20 x 20 cells of 100 m; column 1 constant head, columns 15-18 of
//   rows 3-6 of layer 2 inactive, zone 2 in rows 11-20 of layer 1; porosity 0.005, so that the
//   particles cross many cells in the 201 days the model lasts (at 0.25 they move a few metres);
// - "generated": 2 layers of 24 x 8 cells of 50 m with uniform flow from column 1 to column 24
//   and a pumping well at (16, 4, 2); columns 8-10 of rows 3-5 of layer 1 inactive.
struct Block {
  int32_t j0, j1, i0, i1, k;
};
inline Block inactive_block(const std::string& flowcase) {
  if (flowcase == "steady_well") return {22, 25, 22, 25, 3};
  if (flowcase == "transient") return {15, 18, 3, 6, 2};
  return {8, 10, 3, 5, 1};
}

inline flowmodel::ModelRecipe generated_recipe() {
  flowmodel::ModelRecipe r;
  r.ncol = 24;
  r.nrow = 8;
  r.nlay = 2;
  r.cell_size = 50.0;
  r.top = 20.0;
  r.botm = {10.0, 0.0};
  r.constant_head = flowmodel::ModelRecipe::ConstantHead::WestEast;
  r.ch_head = 30.0;
  r.ch_head_east = 25.0;
  for (int32_t i = 3; i <= 5; ++i)
    for (int32_t j = 8; j <= 10; ++j) r.inactive.push_back({j, i, 1});
  r.periods[0].wells.push_back({16, 4, 2, -150.0});
  return r;
}

inline trackrun::Model model_of(const std::string& flowcase, const fs::path& dir) {
  if (flowcase == "generated") {
    trackrun::Model m = trackrun::generated_model(generated_recipe(), dir, "generated");
    return m;
  }
  trackrun::Model m = trackrun::real_model(flowcase, dir);
  const Block b = inactive_block(flowcase);
  for (int32_t i = b.i0; i <= b.i1; ++i)
    for (int32_t j = b.j0; j <= b.j1; ++j) m.ibound[m.cell(j, i, b.k)] = 0;
  const int32_t zone_from = flowcase == "steady_well" ? 14 : 11;
  for (int32_t i = zone_from; i <= m.nrow; ++i)
    for (int32_t j = 2; j <= m.ncol; ++j) m.ibound[m.cell(j, i, 1)] = 2;
  if (flowcase == "transient") m.porosity = 0.005f;
  return m;
}

// Particles one per cell, in cells spread over the model so that their paths seldom overlap.
inline trackrun::RunPlan plan_of(const std::string& flowcase, int32_t form, int32_t mode) {
  trackrun::RunPlan p;
  p.form = form;
  p.mode = mode;
  auto cell = [](int32_t j, int32_t i, int32_t k) {
    trackrun::Subregion s;
    s.box = {j, j, i, i, k, k};
    return s;
  };
  p.subregions.clear();
  if (flowcase == "steady_well") {
    for (const auto& c : std::vector<std::array<int32_t, 3>>{{3, 3, 1},  {12, 2, 1},  {23, 4, 1},  {4, 23, 1},
                                                            {20, 22, 1}, {5, 6, 3},   {20, 5, 3},  {6, 19, 3},
                                                            {19, 18, 3}, {9, 13, 3},  {13, 8, 3}, {24, 13, 2}})
      p.subregions.push_back(cell(c[0], c[1], c[2]));
    p.interval = 2000.0f;
    p.max_points = 8;
  } else if (flowcase == "transient") {
    for (const auto& c : std::vector<std::array<int32_t, 3>>{{3, 3, 1},   {19, 2, 1}, {18, 18, 1}, {4, 17, 1},
                                                            {12, 4, 2},  {19, 5, 2}, {6, 10, 2},  {17, 14, 2},
                                                            {13, 19, 2}, {8, 6, 1}})
      p.subregions.push_back(cell(c[0], c[1], c[2]));
    p.ref_period = 2;
    p.ref_step = 1;
    p.relative_time = 0.5f;
    p.time_points = mode == 1;  // pathline points at time points too (negative times)
    p.interval = 8.0f;
    p.max_points = 12;
  } else {
    for (const auto& c : std::vector<std::array<int32_t, 3>>{{2, 1, 1}, {2, 3, 1}, {2, 5, 2}, {2, 8, 2}, {4, 4, 1},
                                                            {5, 6, 2}, {12, 2, 1}})
      p.subregions.push_back(cell(c[0], c[1], c[2]));
    p.interval = 20.0f;
    p.max_points = 10;
  }
  return p;
}

// Complete partrack runs of `flowcase` ("steady_well", "transient" or "generated") in `form`
// (trackrun::kFull, kCompact or kBinary), in `dir`: `base`.end and .pth from a run in pathline
// mode, `base`_ts.ts from one in time-series mode.
inline TrackRun make_run(const fs::path& dir, const std::string& flowcase, int32_t form, const std::string& base = "run") {
  TrackRun r;
  r.model = model_of(flowcase, dir);
  r.dis = dir / (r.model.stem + ".dis");
  r.paths = trackrun::run_tracking(dir, r.model, plan_of(flowcase, form, 1), trackrun::named(base));
  EXPECT_EQ(r.paths.result.exit_code, 0) << r.paths.result.out << r.paths.result.err;
  r.series = trackrun::run_tracking(dir, r.model, plan_of(flowcase, form, 2), trackrun::named(base + "_ts"));
  EXPECT_EQ(r.series.result.exit_code, 0) << r.series.result.out << r.series.result.err;
  r.main = dir / (base + ".dat");
  r.endpoint = dir / (base + ".end");
  r.pathline = dir / (base + ".pth");
  r.timeseries = dir / (base + "_ts.ts");
  return r;
}

// Synthetic tracking results (tools/tracks) of `recipe` on the grid of `flowcase` in `form`.
struct TrackFiles {
  fs::path dis, endpoint, pathline, timeseries;
};
inline TrackFiles make_tracks(const fs::path& dir, const std::string& flowcase, int32_t form, const tracks::TrackRecipe& recipe,
                              const std::string& base = "tracks") {
  TrackFiles r;
  r.dis = dir / (flowcase + ".dis");
  if (!fs::exists(r.dis)) fs::copy_file(testsupport::flowcases_dir() / flowcase / (flowcase + ".dis"), r.dis);
  partrack::GridModel g;
  std::string error;
  EXPECT_TRUE(tracks::read_grid(r.dis.string(), g, error)) << error;
  const tracks::Files f = tracks::write_tracks(g, recipe, form, dir.string(), base);
  r.endpoint = f.endpoint;
  r.pathline = f.pathline;
  r.timeseries = f.timeseries;
  return r;
}

inline RunResult run_gwview(const fs::path& cwd, const std::vector<std::string>& args) {
  return testsupport::run_program(testsupport::gwview_exe(), args, cwd);
}

// The frame gwview reports: "frame x X0 to X1 -> PX0 to PX1, y Y0 to Y1 -> PY0 to PY1".
struct Frame {
  double x0 = 0, x1 = 1, px0 = 0, px1 = 1, y0 = 0, y1 = 1, py0 = 0, py1 = 1;
  double X(double x) const { return px0 + (x - x0) / (x1 - x0) * (px1 - px0); }
  double Y(double y) const { return py0 + (y - y0) / (y1 - y0) * (py1 - py0); }
};
inline Frame frame_of(const std::string& out) {
  Frame f;
  const size_t at = out.find("frame x ");
  EXPECT_NE(at, std::string::npos) << out;
  if (at == std::string::npos) return f;
  std::sscanf(out.c_str() + at, "frame x %lf to %lf -> %lf to %lf, y %lf to %lf -> %lf to %lf", &f.x0, &f.x1, &f.px0,
              &f.px1, &f.y0, &f.y1, &f.py0, &f.py1);
  return f;
}

// A PNG read back with cairo; pixel() gives 0xRRGGBB.
class Png {
 public:
  explicit Png(const fs::path& p) : s_(cairo_image_surface_create_from_png(p.c_str())) {}
  ~Png() { cairo_surface_destroy(s_); }
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  unsigned pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0xffffffffu;
    const unsigned char* row = cairo_image_surface_get_data(s_) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s_);
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v & 0xffffffu;
  }
  // Whether the pixel at page (x, y) or one of its eight neighbours has colour c.
  bool near(double x, double y, unsigned c) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == c) return true;
    return false;
  }

 private:
  cairo_surface_t* s_;
};

// The 8-bit colour cairo paints for (r, g, b) in [0, 1]: it keeps colours in 16 bits
// (v * (65536 - 1e-5), truncated) and the image surface takes their high bytes.
inline unsigned hex(double r, double g, double b) {
  auto c = [](double v) { return static_cast<unsigned>(v * (65536.0 - 1e-5)) >> 8; };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

// A python3 that imports `module`, or empty.
inline std::string python_with(const std::string& module) {
  std::vector<std::string> candidates{"/usr/bin/python3"};
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string d;
  while (std::getline(dirs, d, ':'))
    if (!d.empty()) candidates.push_back(d.append("/python3"));
  for (const std::string& exe : candidates) {
    if (access(exe.c_str(), X_OK) != 0) continue;
    TempDir t;
    std::string code = "import ";
    code += module;
    if (testsupport::run_program(exe, {"-c", code}, t.path()).exit_code == 0) return exe;
  }
  return {};
}

// Runs a Python script in `dir` with `args`; its standard output.
inline RunResult python(const std::string& exe, const fs::path& dir, const std::string& script,
                        const std::vector<std::string>& args) {
  testsupport::write_file(dir / "check.py", script);
  std::vector<std::string> a{"check.py"};
  a.insert(a.end(), args.begin(), args.end());
  return testsupport::run_program(exe, a, dir);
}

}  // namespace gwview_test
