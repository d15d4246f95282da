// A small confined flow model solved by finite differences, written as the three files the
// particle tracker reads: the discretization file (text), the head file and the cell-by-cell
// budget file (binary streams, full or compact form). Tests, the bundled example and the
// benchmark use it to get consistent flow fields without the flow model itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace flowmodel {

struct Well {
  int32_t j = 1, i = 1, k = 1;  // column, row, layer
  double q = 0.0;               // positive injects
  int32_t iface = 0;            // face the flow enters through (compact form only), 0 internal
};

struct StressPeriod {
  double perlen = 1.0;
  int32_t nstp = 1;
  double tsmult = 1.0;
  bool steady = true;
  std::vector<Well> wells;
};

// What to generate: the grid, its properties, the boundaries, the stress periods with their wells,
// the budget form and the solver's limits.
struct ModelRecipe {
  int32_t ncol = 5, nrow = 4, nlay = 2;
  std::vector<double> delr, delc;  // empty: every column / row is `cell_size` wide
  double cell_size = 100.0;
  double top = 100.0;
  std::vector<double> botm;  // bottom of each layer; empty: equal layers down to 0
  double hk = 10.0;          // horizontal hydraulic conductivity
  double vk = 1.0;           // vertical hydraulic conductivity
  double ss = 1.0e-4;        // specific storage
  // Constant-head cells of every layer: column 1 at `ch_head` (West); also the last column, at
  // `ch_head_east` (WestEast: uniform flow along the rows); or every cell on the outer edge of
  // the layer at `ch_head` (Edges: a well in the middle draws water radially).
  enum class ConstantHead { West, WestEast, Edges };
  ConstantHead constant_head = ConstantHead::West;
  double ch_head = 50.0;
  double ch_head_east = 40.0;
  std::vector<std::array<int32_t, 3>> inactive;  // (J, I, K) of no-flow cells
  double recharge = 0.0;     // rate per unit area into layer 1
  bool ghb = false;          // head-dependent boundary along the last column of layer 1
  double ghb_stage = 40.0, ghb_cond = 50.0;
  std::vector<StressPeriod> periods{StressPeriod{}};
  bool compact = false;      // compact budget form (list terms with IFACE) instead of full arrays
  double hnoflo = 1.0e30;    // head written for inactive cells
  int32_t max_iterations = 5000;  // of the solver, per time step
  double closure = 1.0e-9;        // solver closure: largest residual relative to the largest flow
};

struct Files {
  std::string dis, heads, budget;
};

// IBOUND of the model: -1 constant head (as `constant_head` places them), 0 inactive, 1 variable
// head; J fastest.
std::vector<int32_t> ibound(const ModelRecipe& recipe);

// Solves every time step and writes <dir>/<base>.dis, .hds and .cbc; returns their paths.
Files write_model(const ModelRecipe& recipe, const std::string& dir, const std::string& base);

}  // namespace flowmodel
