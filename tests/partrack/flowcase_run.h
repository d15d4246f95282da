// The two recorded flow-model runs as a partrack run sees them: the grid and stress periods from
// their discretization files, the main-data values the tests give them (layer types, cell types
// and zones, porosity 0.25), and a session whose flow data are read through hqdata: step (1, 1)
// straight from the files, or every step gathered into a composite budget file.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/stop.h"
#include "partrack/flowdata/dis.h"
#include "partrack/rundef/flow_data.h"
#include "partrack/rundef/session.h"
#include "tests/support/flow_rig.h"
#include "tests/support/test_support.h"

namespace flowcase {

namespace fs = std::filesystem;

struct RealModel {
  std::string name;  // folder and file stem under the flowcases folder
  partrack::GridModel g;
  partrack::TimeStepTable t;
  std::vector<int32_t> zone;
  fs::path dir;
};

// Column 1 constant head in every layer; steady_well's layer 3 has 4 x 4 inactive cells in the
// corner of rows 22-25, columns 22-25. Zone 1 everywhere, 0 in those inactive cells (LAYCON 0);
// the constant-head column of layer 1 gets zone 2, so that a shown code differs from the type.
inline RealModel real_model(const std::string& name) {
  RealModel m;
  m.name = name;
  m.dir = testsupport::flowcases_dir() / name;
  testsupport::FlowRig rig;
  rig.open_text(20, name + ".dis", testsupport::read_file(m.dir / (name + ".dis")));
  std::vector<int32_t> laycbd;
  partrack::read_dis(rig.io, 20, 97, m.g, m.t, laycbd);
  partrack::GridModel& g = m.g;
  g.LAYCON.assign(static_cast<size_t>(g.NLAY), 0);
  g.LAYCON[0] = 3;
  g.IBOUND.assign(g.cells(), 1);
  m.zone.assign(g.cells(), 1);
  for (int32_t k = 1; k <= g.NLAY; ++k)
    for (int32_t i = 1; i <= g.NROW; ++i) {
      g.IBOUND[g.cell(1, i, k)] = -1;
      if (k == 1) m.zone[g.cell(1, i, k)] = 2;
    }
  if (name == "steady_well")
    for (int32_t i = 22; i <= 25; ++i)
      for (int32_t j = 22; j <= 25; ++j) {
        g.IBOUND[g.cell(j, i, 3)] = 0;
        m.zone[g.cell(j, i, 3)] = 0;
      }
  g.POROSITY.assign(g.cells(), 0.25f);
  g.HDRY = -1.0e30f;
  return m;
}

// A run on a recorded model: the flow files on units 50 and 51, the listing on 97, and the
// switches of a typed run (interactive; recording into rec.rsp on unit 85 after record()) or of a
// replayed one (replay()).
struct RealRun {
  testsupport::FlowRig rig;
  partrack::Session s;
  partrack::FlowData d;
  partrack::CellFlowSet f;

  explicit RealRun(const RealModel& m, std::string keyboard = {})
      : rig(std::move(keyboard)), s{rig.io, {}, {}, {}, {}} {
    s.prompt.value = {1, 0, 1, 85, 86, 0, -1, -1};
    EXPECT_TRUE(
        rig.units.open(50, (m.dir / (m.name + ".cbc")).string(), common::OpenStatus::Old, common::Form::Stream));
    EXPECT_TRUE(
        rig.units.open(51, (m.dir / (m.name + ".hds")).string(), common::OpenStatus::Old, common::Form::Stream));
    s.registry.slot_unit[6] = -50;  // BUDGET
    s.registry.slot_unit[7] = -51;  // HEAD(BINARY)
    d.head.hdry = -1.0e30f;
    d.head.hnoflo = 1.0e30f;
    d.cbf.maxsiz = 15'000'000;
  }
  // Step (1, 1) read straight from the flow model's files.
  void read_direct(const RealModel& m) { partrack::hqdata(s, d, m.g, m.t, f, partrack::kCbfNone, "", 0); }
  // Every step stored in a CBF (`range`: the step-range record), the first stored step loaded.
  void build_cbf(const RealModel& m, const std::string& range = "1 1 999 999\n") {
    rig.open_text(11, "main.dat", range);
    partrack::hqdata(s, d, m.g, m.t, f, partrack::kCbfBuild, (rig.tmp / "run.cbf").string(), 11);
  }
  void record() {
    EXPECT_TRUE(rig.units.open(85, (rig.tmp / "rec.rsp").string(), common::OpenStatus::New, common::Form::Text));
    s.prompt.value[1] = 1;
  }
  std::string recorded() {
    rig.units.at(85).flush();
    return testsupport::read_file(rig.tmp / "rec.rsp");
  }
  // Batch: answers replayed from `text`.
  void replay(std::string_view text) {
    testsupport::write_file(rig.tmp / "play.rsp", text);
    EXPECT_TRUE(rig.units.open(86, (rig.tmp / "play.rsp").string(), common::OpenStatus::Old, common::Form::Text));
    s.prompt.value[0] = 0;
    s.prompt.value[2] = 0;
    s.registry.batch = 1;
  }
  // Runs `fn`; the exit code of the stop it ends with, or 0.
  template <class Fn>
  int exit_code(Fn fn) {
    try {
      fn();
    } catch (const common::RunStopped& e) {
      return e.exit_code;
    }
    return 0;
  }
};

}  // namespace flowcase
