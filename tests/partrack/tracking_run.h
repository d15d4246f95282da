// Complete batch runs of partrack for the tests: a model's files in a temporary folder, its main
// data file, the answers of the whole dialogue built from a readable run description, the run of
// the real program, what it wrote read back (endpoint, pathline and time-series files in the three
// forms, the run summary and the status lines of the listing file), and the checks that every
// complete run must pass.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/model/output_records.h"
#include "partrack/tracking/read_output.h"
#include "common/fortran_format.h"
#include "tests/support/dis_fixture.h"
#include "tests/support/test_support.h"
#include "tools/flowmodel/flow_model.h"

namespace trackrun {

namespace fs = std::filesystem;
using partrack::EndpointRecord;
using partrack::PathlineRecord;
using partrack::TimeSeriesRecord;

inline const std::string kBanner = "VELTRAK Version 4.00 (V4, Release 3, 7-2003)";
enum Form { kFull = 0, kCompact = 1, kBinary = 2 };
inline const char* form_word(int form) { return form == kBinary ? "BINARY" : form == kCompact ? "COMPACT" : "TEXT"; }

// ---- the model ----

// A flow model's three files in the run folder and what the main data file says about it.
struct Model {
  std::string stem;                // <stem>.dis, .cbc, .hds
  int32_t ncol = 0, nrow = 0, nlay = 0;
  bool transient = false;
  std::vector<int32_t> laycon;     // as the main data file gives them
  std::vector<int32_t> laycbd;     // 1: a confining bed below the layer (empty: none)
  std::vector<int32_t> ibound;     // with zone codes, J fastest
  float porosity = 0.25f;
  std::string cbf_range = "1 1 999 999";  // the steps a transient run stores
  int32_t particle_limit = 0;      // 0: the default
  size_t cell(int32_t j, int32_t i, int32_t k) const {
    return static_cast<size_t>(j - 1) + static_cast<size_t>(ncol) * (static_cast<size_t>(i - 1) + static_cast<size_t>(nrow) * static_cast<size_t>(k - 1));
  }
};

// The main data file of `m` with the output options line `options` ("TEXT", "COMPACT", "BINARY").
inline std::string main_data(const Model& m, const std::string& options) {
  std::ostringstream o;
  o << "0 1.0E+30 -1.0E+30 " << m.particle_limit << " 0 0\n" << options << "\n";
  for (int32_t v : m.laycon) o << v << " ";
  o << "\n";
  for (int32_t k = 1; k <= m.nlay; ++k) {
    o << "INTERNAL 1 (FREE) -1   IBOUND LAYER " << k << "\n";
    for (int32_t i = 1; i <= m.nrow; ++i) {
      for (int32_t j = 1; j <= m.ncol; ++j) o << m.ibound[m.cell(j, i, k)] << " ";
      o << "\n";
    }
  }
  for (int32_t k = 1; k <= m.nlay; ++k) {
    o << "CONSTANT " << m.porosity << "   POROSITY LAYER " << k << "\n";
    if (static_cast<size_t>(k) <= m.laycbd.size() && m.laycbd[static_cast<size_t>(k - 1)] != 0)
      o << "CONSTANT " << m.porosity << "   CONFINING BED POROSITY " << k << "\n";
  }
  if (m.transient) o << "0.0\n" << m.cbf_range << "\n";
  return o.str();
}

// The grids of the recorded models of the flowcases folder: steady_well (column 1 constant head,
// the inactive corner of layer 3) or transient (column 1 constant head).
inline Model recorded_model(const std::string& name) {
  Model m;
  m.stem = name;
  if (name == "steady_well") {
    m.ncol = m.nrow = 25;
    m.nlay = 3;
    m.laycon = {1, 0, 0};
  } else {
    m.ncol = m.nrow = 20;
    m.nlay = 2;
    m.laycon = {1, 0};
    m.transient = true;
  }
  m.ibound.assign(static_cast<size_t>(m.ncol) * m.nrow * m.nlay, 1);
  for (int32_t k = 1; k <= m.nlay; ++k)
    for (int32_t i = 1; i <= m.nrow; ++i) m.ibound[m.cell(1, i, k)] = -1;
  if (name == "steady_well")
    for (int32_t i = 22; i <= 25; ++i)
      for (int32_t j = 22; j <= 25; ++j) m.ibound[m.cell(j, i, 3)] = 0;
  return m;
}

// Recorded model `name` copied from the flow-model runs beside the repository into `dir`.
inline Model real_model(const std::string& name, const fs::path& dir) {
  const fs::path src = testsupport::flowcases_dir() / name;
  for (const char* ext : {".dis", ".cbc", ".hds"})
    fs::copy_file(src / (name + ext), dir / (name + ext), fs::copy_options::overwrite_existing);
  return recorded_model(name);
}

// A generated model (tools/flowmodel) written into `dir`; confined layers (LAYCON 0).
inline Model generated_model(const flowmodel::ModelRecipe& recipe, const fs::path& dir, const std::string& stem) {
  flowmodel::write_model(recipe, dir.string(), stem);
  Model m;
  m.stem = stem;
  m.ncol = recipe.ncol;
  m.nrow = recipe.nrow;
  m.nlay = recipe.nlay;
  m.transient = std::any_of(recipe.periods.begin(), recipe.periods.end(), [](const auto& p) { return !p.steady; });
  m.laycon.assign(static_cast<size_t>(m.nlay), 0);
  m.ibound = flowmodel::ibound(recipe);
  return m;
}

// ---- the dialogue ----

// Particles generated in a box of cells: inside each cell (nx, ny, nz) or on faces.
struct Subregion {
  std::array<int32_t, 6> box{1, 1, 1, 1, 1, 1};  // J1 J2 I1 I2 K1 K2
  std::array<int32_t, 3> inside{1, 1, 1};       // NX NY NZ when `faces` is empty
  std::string faces;                             // e.g. "1 2"; then `face_counts`, one per face
  std::vector<std::array<int32_t, 2>> face_counts;
  std::optional<std::array<float, 3>> releases;  // first, last, interval (multiple releases)
};

// How a run is tracked, as the answers of its dialogue give it.
struct RunPlan {
  // Transient models: the reference time as period, step and relative time, or as a time value.
  int32_t ref_period = 1, ref_step = 1;
  float relative_time = 0.0f;
  std::optional<float> reference_time;
  bool reuse_cbf = false;                 // read an existing composite budget file
  std::optional<float> stop_time;
  int32_t mode = 0;                       // 0 endpoints, 1 pathlines, 2 time series
  bool time_points = false;               // pathline mode: locations at given times
  std::optional<float> interval;          // time points at a constant interval ...
  int32_t max_points = 0;
  bool time_point_file = false;           // ... or from the name file's TIME entry
  bool locations_file = false;            // starting locations from the name file's LOCATIONS entry
  int32_t direction = 0;                  // 0 forward, 1 backward
  int32_t weak_sinks = 1;                 // answer 1 pass through, 2 stop, 3 above a strength
  int32_t stop_zone = 0;                  // 0: no stop zone
  int32_t endpoint_option = 0;            // 1: record only particles ending in the stop zone
  bool ch_cells = false;                  // particles in constant-head cells too
  std::vector<Subregion> subregions{Subregion{}};
  bool summary = true;                    // status lines of the particles in the listing file
  int32_t form = kFull;
};

inline std::string yn(bool b) { return b ? "y" : "n"; }
inline std::string num(float v) { return testsupport::real_text(v); }

// Every answer of the dialogue of `plan` on model `m`, in the order the questions come.
inline std::vector<std::string> answers(const Model& m, const RunPlan& plan) {
  std::vector<std::string> a;
  auto time_answer = [&](float t) { a.push_back(num(t) + " 1"); };
  if (m.transient) {
    if (plan.reference_time) {
      a.push_back("2");
      time_answer(*plan.reference_time);
    } else {
      a.push_back("1");
      a.push_back(std::to_string(plan.ref_period) + " " + std::to_string(plan.ref_step));
      a.push_back(num(plan.relative_time));
    }
    a.push_back(yn(plan.stop_time.has_value()));
    if (plan.stop_time) time_answer(*plan.stop_time);
    a.push_back(plan.reuse_cbf ? "2" : "1");  // the name is the name file's CBF entry
  } else {
    a.push_back(yn(plan.stop_time.has_value()));
    if (plan.stop_time) time_answer(*plan.stop_time);
  }
  a.push_back(std::to_string(plan.mode + 1));
  if (plan.mode == 1) a.push_back(yn(plan.time_points));
  if (plan.mode == 2 || plan.time_points) {
    a.push_back(plan.time_point_file ? "2" : "1");
    if (!plan.time_point_file) {
      time_answer(plan.interval.value_or(1.0f));
      a.push_back(std::to_string(plan.max_points));
    }
  }
  a.push_back(plan.locations_file ? "1" : "2");
  if (!plan.locations_file) a.push_back("n");
  a.push_back(std::to_string(plan.direction + 1));
  a.push_back(std::to_string(plan.weak_sinks));
  a.push_back(yn(plan.stop_zone > 0));
  if (plan.stop_zone > 0) {
    a.push_back(std::to_string(plan.stop_zone));
    if (plan.mode == 0) a.push_back(std::to_string(plan.endpoint_option + 1));
  }
  if (!plan.locations_file) {
    a.push_back(yn(plan.ch_cells));
    const bool multiple = std::any_of(plan.subregions.begin(), plan.subregions.end(),
                                      [](const Subregion& r) { return r.releases.has_value(); });
    if (plan.direction == 0) a.push_back(multiple ? "2" : "1");
    for (size_t n = 0; n < plan.subregions.size(); ++n) {
      const Subregion& r = plan.subregions[n];
      std::string box;
      for (int32_t v : r.box) box += std::to_string(v) + " ";
      a.push_back(box);
      a.push_back(r.faces.empty() ? "1" : "2");
      if (r.faces.empty()) {
        a.push_back(std::to_string(r.inside[0]) + " " + std::to_string(r.inside[1]) + " " + std::to_string(r.inside[2]));
      } else {
        a.push_back(r.faces);
        for (const auto& c : r.face_counts) a.push_back(std::to_string(c[0]) + " " + std::to_string(c[1]));
      }
      if (multiple && plan.direction == 0) {
        const auto rel = r.releases.value_or(std::array<float, 3>{0.0f, 0.0f, 0.0f});
        a.push_back(num(rel[0]) + " " + num(rel[1]) + " " + num(rel[2]) + " 1");
      }
      a.push_back(yn(n + 1 < plan.subregions.size()));
    }
  }
  if (plan.stop_zone > 0) a.push_back("n");  // no zone changes
  a.push_back("n");                          // no volumetric budgets
  a.push_back("n");                          // no cell-by-cell check
  a.push_back(yn(plan.summary));
  return a;
}

// A BATCH response file answering the name-file question with `name_file`, then `answers`; its
// first line holds `words`.
inline std::string batch_response(const std::string& name_file, const std::vector<std::string>& answers,
                                  const std::string& words = "BATCH") {
  std::string r = "@[" + kBanner + " " + words + "]\n@RESPONSE:\n" + name_file + "\n";
  for (const std::string& x : answers) r += "@RESPONSE:\n" + x + "\n";
  return r;
}

// ---- the output files ----

inline std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}
inline float real_of(const std::string& w) { return std::strtof(w.c_str(), nullptr); }
inline int32_t int_of(const std::string& w) { return static_cast<int32_t>(std::strtol(w.c_str(), nullptr, 10)); }

// The records of an output file read back with the program's own reader, which checks each
// record against its layout and the grid; text records must also have their layout's width.
template <class Record>
std::vector<Record> read_output(const fs::path& p, int form, const Model& m, partrack::OutputKind kind, size_t full,
                                size_t compact) {
  std::vector<Record> out;
  common::UnitTable units;
  EXPECT_TRUE(units.open(1, p.string(), common::OpenStatus::Old, form == kBinary ? common::Form::Stream : common::Form::Text))
      << p;
  if (!units.is_open(1)) return out;
  partrack::OutputReader reader(units.at(1), m.ncol, m.nrow, m.nlay);
  EXPECT_EQ(reader.open(kind), partrack::ReadResult::Ok) << p << ": " << reader.error();
  EXPECT_EQ(reader.header().form, form) << p;
  EXPECT_EQ(reader.header().banner, kBanner) << p;
  Record r;
  partrack::ReadResult st;
  while ((st = reader.next(r)) == partrack::ReadResult::Ok) out.push_back(r);
  EXPECT_EQ(st, partrack::ReadResult::End) << p << ": " << reader.error();
  if (form != kBinary) {
    const std::vector<std::string> lines = testsupport::read_lines(p);
    for (size_t n = 1; n < lines.size(); ++n)
      EXPECT_EQ(lines[n].size(), form == kCompact ? compact : full) << p << " line " << n + 1 << ": " << lines[n];
  }
  return out;
}

inline std::vector<EndpointRecord> read_endpoints(const fs::path& p, int form, const Model& m) {
  return read_output<EndpointRecord>(p, form, m, partrack::OutputKind::Endpoint, 167, 138);
}
inline std::vector<PathlineRecord> read_pathlines(const fs::path& p, int form, const Model& m) {
  return read_output<PathlineRecord>(p, form, m, partrack::OutputKind::Pathline, 95, 88);
}
inline std::vector<TimeSeriesRecord> read_time_series(const fs::path& p, int form, const Model& m) {
  return read_output<TimeSeriesRecord>(p, form, m, partrack::OutputKind::TimeSeries, 100, 93);
}

// ---- the run summary ----

struct Summary {
  std::string title;
  std::array<std::string, 3> times;  // minimum, maximum, average as written (E13.5)
  std::string percent;               // F6.1 as written
  std::array<int32_t, 5> counts{};   // active, sinks or boundaries, stop zone, stranded, not released
  bool not_released_line = false;
  int32_t accounted = -1, total = -1;
};

// The summary that starts at the title line in `lines` (console output or listing file);
// nullopt when there is none.
inline std::optional<Summary> parse_summary(const std::vector<std::string>& lines) {
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind(" TRAVEL TIME SUMMARY FOR", 0) != 0) ++at;
  if (at + 12 > lines.size()) return std::nullopt;
  Summary s;
  s.title = lines[at];
  for (size_t n = 0; n < 3; ++n) s.times[n] = lines[at + 1 + n].substr(std::string(" MINIMUM TRAVEL TIME = ").size());
  s.percent = lines[at + 4].substr(1, 6);
  size_t n = at + 6;
  for (size_t c = 0; c < 5 && n < lines.size() && lines[n] != " -----"; ++c, ++n) {
    s.counts[c] = int_of(lines[n].substr(1, 7));
    if (c == 4) s.not_released_line = true;
  }
  if (n + 1 >= lines.size()) return std::nullopt;
  const std::vector<std::string> w = words(lines[n + 1]);
  s.accounted = int_of(w.front());
  s.total = int_of(w.back());
  return s;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct StatusLine {
  int32_t particle = 0;
  int32_t category = 99;  // as the text tells it
  int32_t i = 0, j = 0, k = 0;
  std::string time;       // 1PE11.4 as written
};

inline std::vector<StatusLine> status_lines(const std::vector<std::string>& lines) {
  static const std::pair<const char*, int32_t> kTexts[] = {{"  WAS STOPPED IN ROW ", 2},
                                                           {"        EXITS IN ROW ", 1},
                                                           {" WAS STRANDED IN ROW ", -1},
                                                           {"    IS ACTIVE IN ROW ", 0}};
  std::vector<StatusLine> out;
  for (const std::string& l : lines) {
    if (l.rfind(" PARTICLE ", 0) != 0 || l.size() < 16) continue;
    StatusLine st;
    st.particle = int_of(l.substr(10, 6));
    const std::string rest = l.substr(16);
    if (rest == " WAS NOT RELEASED") {
      st.category = -2;
      out.push_back(st);
      continue;
    }
    for (const auto& [text, category] : kTexts)
      if (rest.rfind(text, 0) == 0) st.category = category;
    // ROW I3 ", COL " I3 ", LAY " I3 "  TIME= " 1PE11.4
    st.i = int_of(rest.substr(21, 3));
    st.j = int_of(rest.substr(30, 3));
    st.k = int_of(rest.substr(39, 3));
    st.time = rest.substr(50);
    out.push_back(st);
  }
  return out;
}

inline std::array<int32_t, 3> cell3(int32_t j, int32_t i, int32_t k) { return {j, i, k}; }
inline int32_t category_of(int32_t code) { return code >= 0 ? code % 10 : code; }
inline std::string e_field(float v, int w, int d) {
  std::string s;
  fortran::put_e(s, v, w, d, 1);
  return s;
}

// ---- a run ----

struct RunFiles {
  std::string name = "run";          // <name>.nam, .dat, .rsp, .lst, .end, .pth, .ts
  std::string locations{};           // the LOCATIONS entry (a file in the folder)
  std::string time_points{};         // text of the TIME entry's file
  std::string cbf = "run.cbf";       // the CBF entry of a transient run
  std::string batch_words = "BATCH";  // of the response file's first line
  std::vector<std::string> options{};  // command-line words before the response file's name
};
inline RunFiles named(const std::string& name) {
  RunFiles f;
  f.name = name;
  return f;
}

struct RunOutput {
  testsupport::RunResult result;
  std::vector<std::string> console, listing;
  std::optional<Summary> summary;
  std::vector<EndpointRecord> endpoints;
  std::vector<PathlineRecord> pathlines;
  std::vector<TimeSeriesRecord> series;
};

// Writes the name file, main data file and response file of `plan` on `m` in `dir`, runs
// partrack there and reads what it wrote.
inline RunOutput run_tracking(const fs::path& dir, const Model& m, const RunPlan& plan, const RunFiles& files = {}) {
  using testsupport::write_file;
  const std::string& n = files.name;
  std::string nam = "LIST 97 " + n + ".lst\nDIS 10 " + m.stem + ".dis\nBUDGET 20 " + m.stem + ".cbc\nHEAD(BINARY) 30 " +
                    m.stem + ".hds\nMAIN 40 " + n + ".dat\nENDPOINT 50 " + n + ".end\nPATHLINE 51 " + n +
                    ".pth\nTIME-SERIES 52 " + n + ".ts\n";
  if (m.transient) nam += "CBF 53 " + files.cbf + "\n";
  if (!files.time_points.empty()) {
    nam += "TIME 54 " + n + ".tim\n";
    write_file(dir / (n + ".tim"), files.time_points);
  }
  if (!files.locations.empty()) nam += "LOCATIONS 55 " + files.locations + "\n";
  write_file(dir / (n + ".nam"), nam);
  write_file(dir / (n + ".dat"), main_data(m, form_word(plan.form)));
  write_file(dir / (n + ".rsp"), batch_response(n + ".nam", answers(m, plan), files.batch_words));
  RunOutput o;
  std::vector<std::string> args = files.options;
  args.push_back(n + ".rsp");
  o.result = testsupport::run_program(testsupport::partrack_exe(), args, dir, {}, 60);
  o.console = lines_of(o.result.out);
  if (fs::exists(dir / (n + ".lst"))) o.listing = testsupport::read_lines(dir / (n + ".lst"));
  o.summary = parse_summary(o.listing);
  if (o.result.exit_code != 0) return o;
  o.endpoints = read_endpoints(dir / (n + ".end"), plan.form, m);
  if (plan.mode == 1) o.pathlines = read_pathlines(dir / (n + ".pth"), plan.form, m);
  if (plan.mode == 2) o.series = read_time_series(dir / (n + ".ts"), plan.form, m);
  return o;
}

// The pathline points of each particle (index particle - 1), in file order.
inline std::vector<std::vector<PathlineRecord>> paths_of(const std::vector<PathlineRecord>& points, size_t particles) {
  std::vector<std::vector<PathlineRecord>> paths(particles);
  for (const PathlineRecord& r : points)
    if (r.ip >= 1 && static_cast<size_t>(r.ip) <= particles) paths[static_cast<size_t>(r.ip - 1)].push_back(r);
  return paths;
}

// ---- the checks that every complete run must pass ----

// The zone a cell has in the main data file (the zone codes are not changed by these runs).
inline int32_t zone_in(const Model& m, int32_t j, int32_t i, int32_t k) {
  const int32_t v = std::abs(m.ibound[m.cell(j, i, k)]);
  return v != 0 ? v : (m.laycon[static_cast<size_t>(k - 1)] != 0 ? 1 : 0);
}

// Recomputes from the output files what the run reports and checks that they agree: the counts of
// the termination categories, the travel-time statistics, the status lines, the zones, and in
// pathline and time-series runs that the points agree with the endpoints. Binary files hold the
// values themselves, so their statistics must agree to the last written digit; text files hold
// them to six digits, which the comparison allows for.
inline void check_consistent(const RunOutput& o, const RunPlan& plan, const Model& m) {
  ASSERT_EQ(o.result.exit_code, 0) << o.result.out << o.result.err;
  ASSERT_TRUE(o.summary.has_value()) << "no run summary in the listing file";
  const Summary& s = *o.summary;
  EXPECT_EQ(s.not_released_line, plan.direction == 0);
  // The console shows the same summary as the listing file.
  const std::optional<Summary> shown = parse_summary(o.console);
  ASSERT_TRUE(shown.has_value()) << o.result.out;
  EXPECT_EQ(shown->times, s.times);
  EXPECT_EQ(shown->counts, s.counts);

  const size_t np = static_cast<size_t>(s.total);
  const bool all_written = plan.endpoint_option == 0;
  // Endpoint mode leaves out the particles that were never released.
  if (all_written) {
    EXPECT_EQ(o.endpoints.size(), plan.mode == 0 ? np - static_cast<size_t>(s.counts[4]) : np);
  }
  std::array<int32_t, 5> counts{};
  auto slot = [](int32_t c) { return c == -1 ? 3 : c == -2 ? 4 : c; };
  int32_t counted = 0;
  double sum = 0.0;
  float minimum = 1.0e30f, maximum = 0.0f;
  for (const EndpointRecord& e : o.endpoints) {
    const int32_t c = category_of(e.icode);
    ASSERT_GE(c, -2);
    ASSERT_LE(c, 2);
    ++counts[static_cast<size_t>(slot(c))];
    EXPECT_EQ(e.izone, zone_in(m, e.j, e.i, e.k));
    EXPECT_EQ(e.izone0, zone_in(m, e.j0, e.i0, e.k0));
    if (e.icode >= 0) {
      EXPECT_GE(e.icode / 10, 1) << "a termination code names the step";
      EXPECT_GE(e.kstp, 1) << "a released particle names its release step";
    }
    if (e.t >= 0.0f && e.icode != -2) {
      const float tt = e.t - e.tr;
      ++counted;
      sum += tt;
      minimum = std::min(minimum, tt);
      maximum = std::max(maximum, tt);
    }
  }
  if (all_written) {
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(counts[c], s.counts[c]) << "category slot " << c;
    if (plan.mode != 0) {
      EXPECT_EQ(counts[4], s.counts[4]);
    }
  }
  const int32_t accounted = s.counts[0] + s.counts[1] + s.counts[2] + s.counts[3] + (plan.direction == 0 ? s.counts[4] : 0);
  EXPECT_EQ(s.accounted, accounted);
  if (plan.direction == 0) {
    EXPECT_EQ(s.accounted, s.total);
  }

  const float average = counted > 0 ? static_cast<float>(sum / counted) : 0.0f;
  int32_t below = 0;
  for (const EndpointRecord& e : o.endpoints)
    if (e.t >= 0.0f && e.icode != -2 && e.t - e.tr <= average) ++below;
  const float percent = below > 0 ? 100.0f * static_cast<float>(below) / static_cast<float>(counted) : 0.0f;
  if (plan.form == kBinary || counted == 0) {
    EXPECT_EQ(s.times[0], e_field(minimum, 13, 5));
    EXPECT_EQ(s.times[1], e_field(maximum, 13, 5));
    EXPECT_EQ(s.times[2], e_field(average, 13, 5));
    std::string pct;
    fortran::put_f(pct, percent, 6, 1);
    EXPECT_EQ(s.percent, pct);
  } else {
    const float scale = std::max(1.0f, std::fabs(maximum));
    EXPECT_NEAR(real_of(s.times[0]), minimum, 2e-5f * scale);
    EXPECT_NEAR(real_of(s.times[1]), maximum, 2e-5f * scale);
    EXPECT_NEAR(real_of(s.times[2]), average, 2e-5f * scale);
    EXPECT_NEAR(real_of(s.percent), percent, 0.06f + 200.0f / static_cast<float>(counted));
  }

  // Status lines: the first 1000 particles, each as its endpoint record says (endpoint records
  // follow the particle order, without the never-released ones in endpoint mode).
  const std::vector<StatusLine> st = status_lines(o.listing);
  if (!plan.summary) {
    EXPECT_TRUE(st.empty());
  } else if (all_written) {
    EXPECT_EQ(st.size(), std::min<size_t>(np, 1000));
    size_t e = 0;
    for (size_t n = 0; n < st.size(); ++n) {
      EXPECT_EQ(st[n].particle, static_cast<int32_t>(n + 1));
      if (plan.mode == 0 && st[n].category == -2) continue;
      ASSERT_LT(e, o.endpoints.size());
      const EndpointRecord& r = o.endpoints[e++];
      EXPECT_EQ(st[n].category, category_of(r.icode)) << "particle " << n + 1;
      if (st[n].category == -2) continue;
      EXPECT_EQ(st[n].i, r.i);
      EXPECT_EQ(st[n].j, r.j);
      EXPECT_EQ(st[n].k, r.k);
      if (plan.form == kBinary) {
        EXPECT_EQ(st[n].time, e_field(r.t, 11, 4));
      }
    }
    const bool more = std::find(o.listing.begin(), o.listing.end(),
                                " ***** DATA SUMMARIZED FOR FIRST 1000 PARTICLES ONLY ****") != o.listing.end();
    EXPECT_EQ(more, np > 1000);
  }

  // Pathlines: each particle's points start where it started and end where its endpoint record
  // says, step from cell to neighbouring cell, and never go back in tracking time. (The elevation
  // of the last point is that of the face it crossed; the endpoint's is recomputed from the local
  // z in the cell it entered, whose saturated top may differ.)
  if (plan.mode == 1 && all_written) {
    const auto paths = paths_of(o.pathlines, np);
    for (size_t p = 0; p < np; ++p) {
      const EndpointRecord& e = o.endpoints[p];
      const auto& path = paths[p];
      if (e.icode == -2) {
        EXPECT_TRUE(path.empty());
        continue;
      }
      ASSERT_FALSE(path.empty()) << "particle " << p + 1;
      EXPECT_EQ(path.front().x, e.x0) << "particle " << p + 1;
      EXPECT_EQ(path.front().y, e.y0) << "particle " << p + 1;
      EXPECT_EQ(path.front().zl, e.zl0) << "particle " << p + 1;
      EXPECT_EQ(std::fabs(path.front().t), e.tr) << "particle " << p + 1;
      EXPECT_EQ(path.front().kstp, e.kstp);
      EXPECT_EQ(path.back().x, e.x) << "particle " << p + 1;
      EXPECT_EQ(path.back().y, e.y) << "particle " << p + 1;
      EXPECT_EQ(path.back().zl, e.zl) << "particle " << p + 1;
      EXPECT_EQ(cell3(path.back().j, path.back().i, path.back().k), cell3(e.j, e.i, e.k)) << "particle " << p + 1;
      if (e.icode != -1) {
        EXPECT_EQ(std::fabs(path.back().t), e.t) << "particle " << p + 1;
      }
      if (e.icode >= 0) {
        EXPECT_EQ(path.back().kstp, e.icode / 10) << "particle " << p + 1;
      }
      for (size_t n = 1; n < path.size(); ++n) {
        const PathlineRecord &a = path[n - 1], &b = path[n];
        EXPECT_LE(std::abs(a.j - b.j) + std::abs(a.i - b.i) + std::abs(a.k - b.k), 1) << "particle " << p + 1;
        EXPECT_LE(std::fabs(a.t), std::fabs(b.t)) << "particle " << p + 1;
        if (plan.direction == 0) {
          EXPECT_LE(a.kstp, b.kstp);
        }
        if (plan.direction == 1) {
          EXPECT_GE(a.kstp, b.kstp);
        }
      }
    }
  }

  // Time series at a constant interval: records at time point 0 (time 0) and at the points each
  // particle lived to, at the point's time, in particle order within a point.
  if (plan.mode == 2 && plan.interval && all_written) {
    std::vector<int32_t> last_point(np, -1);
    int32_t point = 0, particle = 0;
    for (const TimeSeriesRecord& r : o.series) {
      ASSERT_GE(r.ip, 1);
      ASSERT_LE(static_cast<size_t>(r.ip), np);
      const float expect = r.itp == 0 ? 0.0f : static_cast<float>(r.itp) * *plan.interval;
      if (r.itp <= plan.max_points) {
        EXPECT_FLOAT_EQ(r.t, expect) << "time point " << r.itp;
      }
      EXPECT_TRUE(r.itp > point || (r.itp == point && r.ip > particle)) << "records in order";
      point = r.itp;
      particle = r.ip;
      const size_t p = static_cast<size_t>(r.ip - 1);
      EXPECT_EQ(r.itp, last_point[p] + 1) << "particle " << r.ip << " skips a time point";
      last_point[p] = r.itp;
      const EndpointRecord& e = o.endpoints[p];
      EXPECT_LE(r.t, e.t) << "particle " << r.ip << " recorded after it stopped";
      if (r.t == e.t) {
        EXPECT_EQ(r.x, e.x);
        EXPECT_EQ(r.y, e.y);
        EXPECT_EQ(r.zl, e.zl);
      }
    }
    for (size_t p = 0; p < np; ++p) {
      const EndpointRecord& e = o.endpoints[p];
      if (e.icode == -2 || e.tr != 0.0f) continue;
      // The last point the particle lived to; a particle still moving at 1.0E+29 (no time point
      // left) is recorded there once more.
      int32_t expect = 0;
      while (expect < plan.max_points && static_cast<float>(expect + 1) * *plan.interval <= e.t) ++expect;
      if (e.t >= 1.0e29f) expect = plan.max_points + 1;
      EXPECT_EQ(last_point[p], expect) << "particle " << p + 1;
    }
  }
}

// The same run written in the compact and binary forms holds the same values as the full form:
// the binary values written as the full form writes them give its very fields.
inline void check_same_records(const RunOutput& full, const RunOutput& other, int form) {
  ASSERT_EQ(full.endpoints.size(), other.endpoints.size());
  auto e = [](float v) { return e_field(v, 12, 5); };
  for (size_t n = 0; n < full.endpoints.size(); ++n) {
    const EndpointRecord &a = full.endpoints[n], &b = other.endpoints[n];
    EXPECT_EQ(cell3(a.j, a.i, a.k), cell3(b.j, b.i, b.k));
    EXPECT_EQ(cell3(a.j0, a.i0, a.k0), cell3(b.j0, b.i0, b.k0));
    EXPECT_EQ(cell3(a.izone, a.izone0, a.kstp), cell3(b.izone, b.izone0, b.kstp));
    EXPECT_EQ(a.icode, b.icode);
    if (form == kBinary) {
      EXPECT_EQ(e(a.x), e(b.x));
      EXPECT_EQ(e(a.y), e(b.y));
      EXPECT_EQ(e(a.zl), e(b.zl));
      EXPECT_EQ(e(a.t), e(b.t));
      EXPECT_EQ(e(a.tr), e(b.tr));
    } else {
      const std::array<float, 7> va{a.x, a.y, a.zl, a.t, a.x0, a.y0, a.zl0}, vb{b.x, b.y, b.zl, b.t, b.x0, b.y0, b.zl0};
      EXPECT_EQ(va, vb);
    }
  }
  EXPECT_EQ(full.pathlines.size(), other.pathlines.size());
  EXPECT_EQ(full.series.size(), other.series.size());
  EXPECT_EQ(full.summary->counts, other.summary->counts);
}

}  // namespace trackrun
