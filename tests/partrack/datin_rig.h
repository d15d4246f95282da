// Runs of the run definition (datin and the questions after it) on whole models: the files of a
// run folder (the recorded flow models or generated ones, the main data file, the name file), a
// typed run of the real program whose answers come from standard input and are recorded, and the
// in-process replay of that recording, which keeps the run's records for the checks.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/console.h"
#include "common/stop.h"
#include "common/units.h"
#include "partrack/model/defaults.h"
#include "partrack/run/driver.h"
#include "partrack/run/space.h"
#include "partrack/run/startup.h"
#include "partrack/rundef/datin.h"
#include "partrack/rundef/flow_checks.h"
#include "partrack/rundef/run_data.h"
#include "partrack/tracking/particle_state.h"
#include "tests/support/dis_fixture.h"
#include "tests/support/test_support.h"
#include "tools/flowmodel/flow_model.h"

namespace datintest {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::read_lines;
using testsupport::write_file;

// ---- Model folders -------------------------------------------------------------------------

// One IBOUND array per layer as INTERNAL free-format records, NCOL values to a line.
inline std::string ibound_arrays(const std::vector<int>& ib, int ncol, int nrow, int nlay) {
  std::string t;
  for (int k = 0; k < nlay; ++k) {
    t += "INTERNAL 1 (FREE) -1   IBOUND LAYER " + std::to_string(k + 1) + "\n";
    for (int i = 0; i < nrow; ++i) {
      for (int j = 0; j < ncol; ++j) {
        t += std::to_string(ib[static_cast<size_t>(j + ncol * (i + nrow * k))]);
        t += j + 1 == ncol ? '\n' : ' ';
      }
    }
  }
  return t;
}

// The cell widths and what the tests compute from them (the face coordinates, cell index helpers).
struct Grid {
  int ncol = 0, nrow = 0, nlay = 0;
  std::vector<double> delr, delc;
  std::vector<int> ibound;  // as the main data file gives it (zone codes included)

  size_t cell(int j, int i, int k) const {
    return static_cast<size_t>(j - 1 + ncol * (i - 1 + nrow * (k - 1)));
  }
  int node(int j, int i, int k) const { return static_cast<int>(cell(j, i, k)) + 1; }
  // x of the face between columns j and j+1 (0 for j = 0), y of the face between rows i-1 and i
  // (0 for i = nrow + 1), from the widths in double.
  double xedge(int j) const {
    double x = 0.0;
    for (int c = 0; c < j; ++c) x += delr[static_cast<size_t>(c)];
    return x;
  }
  double yedge(int i) const {
    double y = 0.0;
    for (int r = i; r <= nrow; ++r) y += delc[static_cast<size_t>(r - 1)];
    return y;
  }
  double x_of(int j, double xl) const { return xedge(j - 1) + xl * delr[static_cast<size_t>(j - 1)]; }
  double y_of(int i, double yl) const { return yedge(i + 1) + yl * delc[static_cast<size_t>(i - 1)]; }
};

// The recorded steady model (3 layers of 25 x 25 cells): column 1 constant head, a block of 16
// inactive cells in layer 3, the pumping well's cell (13, 13, 2) in zone 3.
inline Grid steady_well_grid() {
  Grid g;
  g.ncol = g.nrow = 25;
  g.nlay = 3;
  g.delr = {200, 200, 200, 200, 150, 100, 75, 50, 40, 30, 25, 25, 20, 25, 25, 30, 40, 50, 75, 100, 150, 200, 200, 200, 200};
  g.delc = g.delr;
  g.ibound.assign(25 * 25 * 3, 1);
  for (size_t a = 0; a < g.ibound.size(); a += 25) g.ibound[a] = -1;
  for (int i = 22; i <= 25; ++i)
    for (int j = 22; j <= 25; ++j) g.ibound[g.cell(j, i, 3)] = 0;
  g.ibound[g.cell(13, 13, 2)] = 3;
  return g;
}

// The recorded transient model (2 layers of 20 x 20 cells of 100 m, column 1 constant head).
inline Grid transient_grid() {
  Grid g;
  g.ncol = g.nrow = 20;
  g.nlay = 2;
  g.delr.assign(20, 100.0);
  g.delc.assign(20, 100.0);
  g.ibound.assign(800, 1);
  for (size_t a = 0; a < g.ibound.size(); a += 20) g.ibound[a] = -1;
  return g;
}

// The main data file of a grid: record 1, the options line, LAYCON, IBOUND, a porosity of 0.25,
// then `tail` (TSTART and the CBF step range of transient models).
inline std::string main_data(const Grid& g, const std::string& record1, const std::string& options,
                             const std::string& laycon, const std::string& tail) {
  std::string t = record1 + "\n" + options + "\n" + laycon + "\n" + ibound_arrays(g.ibound, g.ncol, g.nrow, g.nlay);
  for (int k = 0; k < g.nlay; ++k) t += "CONSTANT 0.25   POROSITY\n";
  return t + tail;
}

// The entries every run folder's name file has; `extra` adds more.
inline std::string name_file(const std::string& extra = {}) {
  return "LIST 7 out.lst\nDIS 10 m.dis\nBUDGET 20 m.cbc\nHEAD(BINARY) 30 m.hds\nMAIN 40 main.dat\n" + extra;
}

inline void copy_flowcase(const fs::path& dir, const std::string& name) {
  const fs::path src = testsupport::flowcases_dir() / name;
  for (const char* ext : {".dis", ".cbc", ".hds"}) fs::copy_file(src / (name + ext), dir / (std::string("m") + ext));
}

// Lets the run find the shipped help files, so that recorded markers carry the help labels.
inline void write_search_path(const fs::path& dir) {
  write_file(dir / "vtsearch", (testsupport::binary_dir() / "partrack").string() + "/\n");
}

// ---- Runs ----------------------------------------------------------------------------------

// The typed run: `partrack i` with the name file and `keys` on standard input.
inline testsupport::RunResult typed(const fs::path& dir, const std::vector<std::string>& keys) {
  std::string in = "model.nam\n";
  for (const std::string& k : keys) in += k + "\n";
  return testsupport::run_program(testsupport::partrack_exe(), {"i"}, dir, in, 30);
}

// The help labels of a recorded response file, in the order of the questions.
inline std::vector<std::string> recorded_labels(const std::string& rsp) {
  std::vector<std::string> labels;
  const std::string marker = "@RESPONSE: HELP LABEL = ";
  size_t p = 0;
  while ((p = rsp.find(marker, p)) != std::string::npos) {
    p += marker.size();
    labels.push_back(rsp.substr(p, rsp.find('\n', p) - p));
  }
  return labels;
}

// A run of the program in this process, in `dir`, with `tail` as its command line (a response
// file to replay); `keys` is the keyboard. The run's records and units stay for the checks.
struct InProcessRun {
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  partrack::Session s;
  partrack::RunData run;
  partrack::FlowCheckAnswers checks;
  int exit_code = 0;
  fs::path dir;

  InProcessRun(const fs::path& folder, const std::string& tail, std::string keys = {})
      : con(std::move(keys)), s{common::Io{con, units}, {}, {}, {}, tail}, dir(folder) {
    testsupport::WorkingDirectory wd(folder);
    try {
      partrack::Startup st;
      partrack::start_up(s, st);
      partrack::require_sizing_files(s);
      partrack::WorkLayout layout;
      partrack::space(s, partrack::kLENA, partrack::kMaxParticles, layout);
      run = partrack::run_data_of(layout);
      partrack::datin(s, run);
      checks = partrack::ask_flow_checks(s, run);
    } catch (const common::RunStopped& e) {
      exit_code = e.exit_code;
    }
    units.flush_all();
  }
  std::string listing() const { return read_file(dir / "out.lst"); }
  partrack::StartRecord record(int32_t n) { return partrack::read_start_record(s.io, 95, n, 7); }
};

// ---- Expected particles --------------------------------------------------------------------

// A particle as the tests expect it: its cell, local coordinates, release time and code.
struct Expected {
  int J, I, K;
  double xl, yl, zl;
  float TR = 0.0f;
};

// Compares every particle's entries and start record with the expected ones, positions made
// global with the grid's own widths.
inline void expect_particles(InProcessRun& r, const Grid& g, const std::vector<Expected>& want) {
  const partrack::ParticleState& p = r.run.particles;
  ASSERT_EQ(p.count(), static_cast<int32_t>(want.size()));
  for (size_t n = 0; n < want.size(); ++n) {
    SCOPED_TRACE("particle " + std::to_string(n + 1));
    const Expected& e = want[n];
    const double x = g.x_of(e.J, e.xl), y = g.y_of(e.I, e.yl);
    EXPECT_EQ(p.J[n], e.J);
    EXPECT_EQ(p.I[n], e.I);
    EXPECT_EQ(p.K[n], e.K);
    EXPECT_NEAR(p.X[n], x, 1e-6 * std::abs(x) + 1e-4);
    EXPECT_NEAR(p.Y[n], y, 1e-6 * std::abs(y) + 1e-4);
    EXPECT_NEAR(p.ZL[n], e.zl, 1e-6);
    EXPECT_EQ(p.T[n], e.TR == 0.0f ? partrack::kReleased : partrack::kNotReleased);
    EXPECT_EQ(p.start_cell[n], g.node(e.J, e.I, e.K));
    const partrack::StartRecord s = r.record(static_cast<int32_t>(n + 1));
    EXPECT_EQ(s.X0, p.X[n]);
    EXPECT_EQ(s.Y0, p.Y[n]);
    EXPECT_EQ(s.ZL0, p.ZL[n]);
    EXPECT_EQ(s.code, e.TR == 0.0f ? partrack::kCodeReleased : partrack::kCodePending);
    EXPECT_FLOAT_EQ(s.TR, e.TR);
    EXPECT_EQ(s.step, 0);
  }
}

// Every cell of the box J1..J2, I1..I2 of layer k has zone `code`, but for the cells of zone 0 in
// the main data file (inactive in a layer of type 0), which keep it.
inline void expect_box_zone(const InProcessRun& r, const Grid& g, int j1, int j2, int i1, int i2, int k, int code) {
  for (int i = i1; i <= i2; ++i)
    for (int j = j1; j <= j2; ++j)
      EXPECT_EQ(r.run.zone[g.cell(j, i, k)], g.ibound[g.cell(j, i, k)] == 0 ? 0 : code) << j << " " << i << " " << k;
}

// ---- One question path -----------------------------------------------------------------------

// A run folder, a typed run through standard input, and the replay of its recording in a second,
// fresh folder: both must give the same listing byte for byte, and the recording the expected
// help labels, one per question asked. The replay is run twice: by the program, which goes on to
// track the particles, and in this process up to the end of the run definition, whose listing is
// where the program's goes on from.
struct Path {
  std::function<void(const fs::path&)> setup;  // writes the run folder's files
  std::vector<std::string> keys;               // answers after the name file
  std::vector<std::string> labels;             // help labels after the name file's "4.2.1"
  int exit_code = 0;                           // of the program, which tracks the particles too
};

inline void typed_and_replayed(const Path& path, const std::function<void(InProcessRun&)>& check) {
  testsupport::TempDir a, b, c;
  for (const fs::path& d : {a.path(), b.path(), c.path()}) {
    write_search_path(d);
    path.setup(d);
  }
  const testsupport::RunResult t = typed(a.path(), path.keys);
  ASSERT_EQ(t.exit_code, path.exit_code) << t.out << t.err;
  const std::string rsp = read_file(a / "vtrak.rsp");
  std::vector<std::string> labels = {"4.2.1"};
  labels.insert(labels.end(), path.labels.begin(), path.labels.end());
  EXPECT_EQ(recorded_labels(rsp), labels) << rsp;
  write_file(b / "run.rsp", rsp);
  write_file(c / "run.rsp", rsp);
  const testsupport::RunResult replayed = testsupport::run_program(testsupport::partrack_exe(), {"run.rsp"}, c.path(), {}, 30);
  ASSERT_EQ(replayed.exit_code, path.exit_code) << replayed.out << replayed.err;
  const std::string listing = read_file(a / "out.lst");
  EXPECT_EQ(read_file(c / "out.lst"), listing);
  InProcessRun r(b.path(), "run.rsp");
  ASSERT_EQ(r.exit_code, 0) << r.con.out() << r.listing();
  EXPECT_EQ(r.listing(), listing.substr(0, r.listing().size()));
  check(r);
}

}  // namespace datintest
