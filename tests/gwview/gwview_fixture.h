// What the gwview tests share: tracking results on the grids of the recorded flow-model runs,
// running gwview, the frame line it prints, PNG pixels read back with cairo, and Python (with
// Debian's VTK where it is installed) for reading exports back.
//
// The tracking results come from tools/tracks (partrack's writers on the real grids). Once
// partrack's driver produces complete runs, make_run is the one place to change: run partrack on
// the flowcase there and return its files; the tests check what the files hold, not how they
// were made.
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
#include "tests/support/test_support.h"
#include "tools/tracks/tracks.h"

namespace gwview_test {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::TempDir;

struct TrackRun {
  fs::path dis, main, endpoint, pathline, timeseries;
};

// The main data file of the transient flowcase: column 1 constant head, a block of inactive cells
// (columns 15-18, rows 3-6) in layer 2, zones 1 and 2 (rows 11-20 of layer 1).
inline std::string transient_main() {
  std::string s = "0 1.0E+30 -1.0E+30 0 0 0\nTEXT\n1 0\n";
  for (int k = 1; k <= 2; ++k) {
    s += "INTERNAL 1 (FREE) -1   IBOUND LAYER ";
    s += std::to_string(k);
    s += '\n';
    for (int i = 1; i <= 20; ++i) {
      for (int j = 1; j <= 20; ++j) {
        const int v = j == 1 ? -1 : (k == 2 && j >= 15 && j <= 18 && i >= 3 && i <= 6) ? 0 : (k == 1 && i > 10) ? 2 : 1;
        s += ' ';  // appended apart: " " + to_string(v) trips GCC 12's false -Wrestrict in the string code
        s += std::to_string(v);
      }
      s += '\n';
    }
  }
  s += "CONSTANT 0.25   POROSITY LAYER 1\nCONSTANT 0.25   POROSITY LAYER 2\n0.0\n";
  return s;
}

// Tracking results of `flowcase` ("steady_well" or "transient") in `form`, in `dir`.
inline TrackRun make_run(const fs::path& dir, const std::string& flowcase, int32_t form, const tracks::Spec& spec,
                         const std::string& base = "run") {
  TrackRun r;
  const fs::path src = testsupport::flowcases_dir() / flowcase / (flowcase + ".dis");
  r.dis = dir / (flowcase + ".dis");
  if (!fs::exists(r.dis)) fs::copy_file(src, r.dis);
  r.main = dir / (flowcase + ".dat");
  if (!fs::exists(r.main)) {
    if (flowcase == "steady_well")
      fs::copy_file(testsupport::source_dir() / "examples" / "basic" / "example.dat", r.main);
    else
      testsupport::write_file(r.main, transient_main());
  }
  partrack::GridModel g;
  std::string error;
  EXPECT_TRUE(tracks::read_grid(r.dis.string(), g, error)) << error;
  const tracks::Files f = tracks::write_tracks(g, spec, form, dir.string(), base);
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

inline unsigned hex(double r, double g, double b) {
  auto c = [](double v) { return static_cast<unsigned>(v * 255.0 + 0.5); };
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
