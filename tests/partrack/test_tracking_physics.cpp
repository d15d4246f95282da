// The physics of complete runs on generated flow models: travel times in uniform flow and toward a
// pumping well against their closed forms, backward tracking that retraces a forward run, and a
// flow reversal between two stress periods that turns the particles around.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tests/partrack/tracking_run.h"

namespace {

using namespace trackrun;
using testsupport::TempDir;
using CH = flowmodel::ModelRecipe::ConstantHead;

// One confined layer between constant heads on the west and east columns: the same flow Q through
// every face of a row.
flowmodel::ModelRecipe uniform_flow() {
  flowmodel::ModelRecipe r;
  r.ncol = 22;
  r.nrow = 3;
  r.nlay = 1;
  r.cell_size = 50.0;
  r.top = 20.0;
  r.botm = {0.0};
  r.hk = 10.0;
  r.constant_head = CH::WestEast;
  r.ch_head = 100.0;
  r.ch_head_east = 90.0;
  return r;
}

TEST(TrackingPhysics, UniformFlowTravelTimeIsPorosityTimesDistanceTimesAreaOverFlow) {
  TempDir d;
  const flowmodel::ModelRecipe r = uniform_flow();
  const Model m = generated_model(r, d.path(), "uniform");
  RunPlan plan;
  plan.form = kBinary;  // the values themselves
  Subregion a;
  a.box = {2, 2, 1, 3, 1, 1};
  a.inside = {4, 1, 1};
  Subregion b;
  b.box = {9, 9, 2, 2, 1, 1};
  b.inside = {3, 2, 2};
  plan.subregions = {a, b};
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  ASSERT_EQ(o.endpoints.size(), 24u);
  // Q of one row: conductivity x row cross-section x head gradient between the constant-head
  // cell centres; the particles stop on the face of the east constant-head cell (a sink that
  // takes all the water entering it).
  const double b_thick = r.top - r.botm[0], area = b_thick * r.cell_size;
  const double q = r.hk * area * (r.ch_head - r.ch_head_east) / ((r.ncol - 1) * r.cell_size);
  const float x_end = static_cast<float>((r.ncol - 1) * r.cell_size);
  double worst = 0.0;
  for (const EndpointRecord& e : o.endpoints) {
    EXPECT_EQ(e.icode, 11);
    EXPECT_EQ(e.x, x_end);
    EXPECT_EQ(e.j, r.ncol) << "stopped on entering the east constant-head cell";
    const double expect = m.porosity * (x_end - e.x0) * area / q;
    worst = std::max(worst, std::fabs(e.t - expect) / expect);
  }
  // A particle crosses up to 20 cells, each exit time one single-precision division: measured,
  // at most 3e-8 of the travel time.
  EXPECT_LT(worst, 1.0e-6) << "largest relative difference " << worst;
}

// A well pumping Q from the middle of one confined layer of thickness b, with constant heads all
// around the edge 200 m away: particles released on a ring of radius r travel radially, and in
// purely radial flow the pore volume between r and the radius r_w at which they reach the well
// cell is pi*b*n*(r^2 - r_w^2), emptied by Q.
struct RingResult {
  double worst = 0.0, mean = 0.0;  // relative differences from the radial time
};

RingResult ring_around_well(int32_t cells, double cell_size) {
  TempDir d;
  flowmodel::ModelRecipe r;
  r.ncol = r.nrow = cells;
  r.nlay = 1;
  r.cell_size = cell_size;
  r.top = 10.0;
  r.botm = {0.0};
  r.hk = 20.0;
  r.constant_head = CH::Edges;
  r.ch_head = 50.0;
  const double q = 1000.0;
  const int32_t mid = cells / 2 + 1;
  r.periods[0].wells = {flowmodel::Well{mid, mid, 1, -q, 0}};
  const Model m = generated_model(r, d.path(), "well");
  // 36 particles on a circle of 120 m around the well's centre, at mid-depth.
  const double xc = (mid - 0.5) * cell_size, yc = xc, radius = 120.0;
  std::string lines;
  for (int n = 0; n < 36; ++n) {
    const double a = n * 10.0 * std::numbers::pi / 180.0;
    char buf[160];
    std::snprintf(buf, sizeof buf, "0 0 1 %.6f %.6f 0.5 2 2 0 0.0\n", xc + radius * std::cos(a), yc + radius * std::sin(a));
    lines += buf;
  }
  testsupport::write_file(d / "ring.loc", lines);
  RunPlan plan;
  plan.form = kBinary;
  plan.locations_file = true;
  RunFiles files;
  files.locations = "ring.loc";
  const RunOutput o = run_tracking(d.path(), m, plan, files);
  check_consistent(o, plan, m);
  EXPECT_EQ(o.endpoints.size(), 36u);
  const double b = r.top - r.botm[0];
  RingResult res;
  for (const EndpointRecord& e : o.endpoints) {
    EXPECT_EQ(cell3(e.j, e.i, e.k), cell3(mid, mid, 1)) << "every particle reaches the well cell";
    EXPECT_EQ(e.icode, 11);
    const double r0 = std::hypot(e.x0 - xc, e.y0 - yc), rw = std::hypot(e.x - xc, e.y - yc);
    const double expect = std::numbers::pi * b * m.porosity * (r0 * r0 - rw * rw) / q;
    const double rel = (e.t - expect) / expect;
    res.worst = std::max(res.worst, std::fabs(rel));
    res.mean += rel / 36.0;
  }
  return res;
}

// The finite-difference flow toward a well in a square grid is not quite radial, and the tracking
// interpolates each velocity component linearly across a cell where radial flow falls off as 1/r:
// particles that come in along a grid axis arrive early, those along a diagonal late. Measured:
// cells of 10 m, every particle within 2.7 % of the radial time (mean +0.14 %); cells of 5 m,
// within 1.7 %. The difference is the grid's: it shrinks as the cells do.
TEST(TrackingPhysics, RingAroundAPumpingWellReachesTheWellCellInTheRadialTravelTime) {
  const RingResult coarse = ring_around_well(41, 10.0);
  const RingResult fine = ring_around_well(81, 5.0);
  EXPECT_LT(coarse.worst, 0.03);
  EXPECT_LT(std::fabs(coarse.mean), 0.005);
  EXPECT_LT(fine.worst, 0.02);
  EXPECT_LT(fine.worst, 0.75 * coarse.worst) << "halving the cells shrinks the difference";
  EXPECT_LT(std::fabs(fine.mean), 0.005);
}

// Particles tracked forward for a while, then backward from their endpoints for the same time,
// come back to where they started.
TEST(TrackingPhysics, BackwardFromTheEndpointsOfAForwardRunReturnsToTheStart) {
  TempDir d;
  flowmodel::ModelRecipe r;
  r.ncol = 15;
  r.nrow = 12;
  r.nlay = 3;
  r.cell_size = 100.0;
  r.top = 60.0;
  r.recharge = 0.001;
  r.periods[0].wells = {flowmodel::Well{11, 6, 2, -800.0, 0}};
  const Model m = generated_model(r, d.path(), "field");
  RunPlan forward;
  forward.stop_time = 2000.0f;
  Subregion s;
  s.box = {4, 8, 3, 9, 1, 3};
  s.inside = {1, 1, 2};
  forward.subregions = {s};
  const RunOutput there = run_tracking(d.path(), m, forward, named("forward"));
  check_consistent(there, forward, m);
  ASSERT_EQ(there.summary->counts[0], there.summary->total) << "every particle is still moving at the stop time";

  RunPlan backward = forward;
  backward.direction = 1;
  backward.locations_file = true;
  RunFiles files = named("backward");
  files.locations = "forward.end";
  const RunOutput back = run_tracking(d.path(), m, backward, files);
  check_consistent(back, backward, m);
  ASSERT_EQ(back.endpoints.size(), there.endpoints.size());
  double worst = 0.0;
  for (size_t n = 0; n < back.endpoints.size(); ++n) {
    const EndpointRecord &f = there.endpoints[n], &b = back.endpoints[n];
    EXPECT_EQ(cell3(b.j, b.i, b.k), cell3(f.j0, f.i0, f.k0)) << "particle " << n + 1;
    EXPECT_EQ(b.t, 2000.0f);
    // Each way the particle crosses the same cells; the positions agree to what single precision
    // keeps of the coordinates (about 1e-6 of 1500 m) times the cells crossed, after the endpoint
    // file has rounded the forward positions to six digits (measured: at most 3e-5 of a cell).
    worst = std::max({worst, std::fabs(b.x - f.x0) / r.cell_size, std::fabs(b.y - f.y0) / r.cell_size,
                      static_cast<double>(std::fabs(b.zl - f.zl0))});
  }
  EXPECT_LT(worst, 2.0e-4) << "largest difference, in cell widths (x, y) or in local z: " << worst;
}

// A well at the east end of a row pumps in the first stress period and injects in the second:
// the particles between it and the constant head of column 1 move east, and turn west at the
// start of the second period, in the step where the flow reverses.
TEST(TrackingPhysics, FlowReversalTurnsTheParticlesAroundInTheStepWhereItReverses) {
  TempDir d;
  flowmodel::ModelRecipe r;
  r.ncol = 12;
  r.nrow = 1;
  r.nlay = 1;
  r.top = 10.0;
  r.botm = {0.0};
  r.ss = 1.0e-6;
  flowmodel::StressPeriod pump{100.0, 1, 1.0, false, {flowmodel::Well{12, 1, 1, -200.0, 0}}};
  flowmodel::StressPeriod inject{100.0, 1, 1.0, false, {flowmodel::Well{12, 1, 1, 200.0, 0}}};
  r.periods = {pump, inject};
  const Model m = generated_model(r, d.path(), "reversal");
  RunPlan plan;
  plan.mode = 1;
  Subregion s;
  s.box = {6, 6, 1, 1, 1, 1};
  s.inside = {3, 1, 1};
  plan.subregions = {s};
  const RunOutput o = run_tracking(d.path(), m, plan);
  check_consistent(o, plan, m);
  const auto paths = paths_of(o.pathlines, 3);
  for (size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE("particle " + std::to_string(p + 1));
    float turn = -1.0f, x_turn = 0.0f;
    for (size_t n = 1; n < paths[p].size(); ++n) {
      const PathlineRecord &a = paths[p][n - 1], &b = paths[p][n];
      if (b.t == a.t) continue;  // the same point ends one call and starts the next
      if (b.kstp == 1) {
        EXPECT_GT(b.x, a.x) << "east while the well pumps, t = " << b.t;
      }
      if (b.kstp == 2) {
        EXPECT_LT(b.x, a.x) << "west once it injects, t = " << b.t;
        if (turn < 0.0f) {
          turn = a.t;
          x_turn = a.x;
        }
      }
    }
    EXPECT_EQ(turn, 100.0f) << "the turn is at the end of the first step";
    for (const PathlineRecord& pt : paths[p]) {
      EXPECT_LE(pt.x, x_turn);
    }
  }
  EXPECT_NE(std::find(o.listing.begin(), o.listing.end(),
                      " NEW AQUIVEX TIME STEP: DATA READ FROM CBF; CUMULATIVE TIME STEP =      2"),
            o.listing.end());
}

}  // namespace
