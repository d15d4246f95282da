// A rig for the particle routines: a small grid with columns and rows of different widths, heads
// and IBOUND of one step, an open particle work file, a listing file on unit 97, a scripted
// console, and a step loader that serves a different HEAD/IBOUND for each time step.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "partrack/model/cell_flow_set.h"
#include "partrack/model/edges.h"
#include "partrack/model/grid_model.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/release_step.h"
#include "tests/support/flow_rig.h"

namespace particlerig {

using partrack::CellFlowSet;
using partrack::GridModel;
using partrack::ParticleState;
using partrack::StartRecord;
using partrack::TimeStepTable;

inline constexpr float kHdry = -999.0f;
inline constexpr float kHnoflo = 999.0f;

// Serves each step's HEAD and IBOUND from a table and records the steps asked for.
class TableLoader final : public partrack::StepLoader {
 public:
  explicit TableLoader(CellFlowSet& f) : f_(f) {}
  bool load(int32_t kper, int32_t kstp) override {
    asked.emplace_back(kper, kstp);
    auto it = steps.find({kper, kstp});
    if (it == steps.end()) return false;
    f_.HEAD = it->second.first;
    f_.IBOUND = it->second.second;
    return true;
  }
  std::map<std::pair<int32_t, int32_t>, std::pair<std::vector<float>, std::vector<int32_t>>> steps;
  std::vector<std::pair<int32_t, int32_t>> asked;

 private:
  CellFlowSet& f_;
};

struct Rig : testsupport::FlowRig {
  GridModel g;
  CellFlowSet f;
  TimeStepTable t;
  ParticleState ps;

  // Columns 10, 20, 30 wide (XEDGE 10, 30, 60), rows 5 and 15 (YEDGE 20, 15), layers from 30
  // down to 20, 10 and 0; every cell wet (head 25, 15, 5) and active; steady state.
  explicit Rig(std::string input = {}, std::vector<float> delr = {10.0f, 20.0f, 30.0f},
               std::vector<float> delc = {5.0f, 15.0f}, int32_t nlay = 3)
      : FlowRig(std::move(input)) {
    g.NCOL = static_cast<int32_t>(delr.size());
    g.NROW = static_cast<int32_t>(delc.size());
    g.NLAY = nlay;
    g.DELR = std::move(delr);
    g.DELC = std::move(delc);
    partrack::edges(g);
    const size_t n = g.cells();
    g.TOPELEV.resize(n);
    g.BOTELEV.resize(n);
    for (int32_t k = 1; k <= nlay; ++k)
      for (int32_t i = 1; i <= g.NROW; ++i)
        for (int32_t j = 1; j <= g.NCOL; ++j) {
          g.TOPELEV[g.cell(j, i, k)] = 10.0f * static_cast<float>(nlay - k + 1);
          g.BOTELEV[g.cell(j, i, k)] = 10.0f * static_cast<float>(nlay - k);
        }
    g.LAYCON.assign(static_cast<size_t>(nlay), 0);
    g.CBINDEX.assign(static_cast<size_t>(nlay), 0);
    g.IBOUND.assign(n, 1);
    g.POROSITY.assign(n, 0.3f);
    g.HDRY = kHdry;
    f.resize(g.NCOL, g.NROW, g.NLAY);
    for (size_t c = 0; c < n; ++c) f.HEAD[c] = g.TOPELEV[c] - 5.0f;
    f.IBOUND = g.IBOUND;
    t.NPER = 1;
    t.PERIODLEN = {1.0f};
    t.NSTEP = {1};
    t.TSMULT = {1.0f};
    t.ISSFLG = {1};
    t.STEADY = 1;
    ps.maximum = 1000;
    partrack::open_work_file(io, partrack::kWorkFileUnit, 97);
  }

  // Two stress periods of 10 time units, one step each (steps end at 10 and 20).
  void transient() {
    t.NPER = 2;
    t.PERIODLEN = {10.0f, 10.0f};
    t.NSTEP = {1, 1};
    t.TSMULT = {1.0f, 1.0f};
    t.ISSFLG = {0, 0};
    t.STEADY = 0;
  }

  float& head(int32_t j, int32_t i, int32_t k) { return f.HEAD[g.cell(j, i, k)]; }
  int32_t& ibound(int32_t j, int32_t i, int32_t k) { return f.IBOUND[g.cell(j, i, k)]; }
  StartRecord record(int32_t n) { return partrack::read_start_record(io, partrack::kWorkFileUnit, n, 97); }
};

}  // namespace particlerig
