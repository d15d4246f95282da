// flolin on small hand-made grids: travel times against closed forms, exit-face choice, the time
// limit, grid boundary, inactive and dry cells, confining beds, no-exit cells, weak sinks, the stop
// zone, the cell-move limit and backward tracking.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "partrack/tracking/dtcalc.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/writpl.h"
#include "tests/partrack/tracking_fixture.h"

namespace {

using partrack::kInStopZone;
using partrack::kStillMoving;
using partrack::kStranded;
using partrack::kTerminated;
using partrack::TrackedParticle;
using trackfix::Fixture;
using trackfix::Shape;
using partrack::GridModel;

constexpr float kBig = 1.0e30f;

Shape row_of(int32_t ncol, float dx = 1.0f) {
  Shape s;
  s.ncol = ncol;
  s.dx = dx;
  return s;
}

TEST(Flolin, UniformFlowCrossesEachCellInPorosityLengthAreaOverQ) {
  Shape s = row_of(5, 10.0f);
  s.dy = 2.0f;
  s.layer_dz = {3.0f};
  s.porosity = 0.3f;
  Fixture fx(s);
  fx.uniform_x(6.0f);  // n*L*A/Q = 0.3*10*(2*3)/6 = 3 per cell
  TrackedParticle p = fx.particle(1, 1, 1, 0.0f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);  // leaves the grid through face 2 of column 5
  EXPECT_EQ(p.J, 5);
  EXPECT_FLOAT_EQ(p.X, 50.0f);
  EXPECT_NEAR(p.T, 15.0f, 15.0f * 1e-6f);
  EXPECT_EQ(p.start_cell, -1);  // left its release cell (node 1)
  const auto& pts = fx.rec.pts;
  ASSERT_EQ(pts.size(), 6u);  // start, four face crossings, the exit face at the boundary
  for (size_t n = 0; n < pts.size(); ++n) {
    SCOPED_TRACE(n);
    const int32_t j = n == 5 ? 5 : static_cast<int32_t>(n) + 1;
    EXPECT_EQ(pts[n].J, j);
    EXPECT_EQ(pts[n].particle, 7);
    EXPECT_EQ(pts[n].step, 1);
    EXPECT_NEAR(pts[n].time, 3.0f * static_cast<float>(n), 1e-5f);
    EXPECT_FLOAT_EQ(pts[n].X, 10.0f * static_cast<float>(n));
    EXPECT_FLOAT_EQ(pts[n].Y, 1.0f);
    EXPECT_FLOAT_EQ(pts[n].ZL, 0.5f);
    EXPECT_FLOAT_EQ(pts[n].Z, 1.5f);
  }
}

TEST(Flolin, LinearVelocityFollowsTheExponentialClosedForm) {
  Fixture fx(row_of(2, 10.0f));
  fx.qx(1, 1, 1) = 1.0f;  // V1 = 1, V2 = 3: A = 0.2
  fx.qx(2, 1, 1) = 3.0f;
  fx.qx(3, 1, 1) = 3.0f;
  TrackedParticle p = fx.particle(1, 1, 1, 0.0f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, 2.0f), kStillMoving);
  EXPECT_EQ(p.J, 1);
  EXPECT_FLOAT_EQ(p.T, 2.0f);
  EXPECT_NEAR(p.X, (std::exp(0.4) - 1.0) / 0.2, 2e-6);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);
  const double exit_time = std::log(3.0) / 0.2;  // from Vp = 1 to Ve = 3
  ASSERT_EQ(fx.rec.pts.size(), 5u);  // start, TMAX, start again, face, boundary
  EXPECT_EQ(fx.rec.pts[3].J, 2);
  EXPECT_NEAR(fx.rec.pts[3].time, exit_time, 2e-6 * exit_time);
  EXPECT_NEAR(p.T, exit_time + 10.0 / 3.0, 1e-5);
}

TEST(Flolin, ParticleOnADivideLeavesTowardThePositiveFace) {
  Fixture fx(row_of(3, 10.0f));
  fx.qx(1, 1, 1) = -1.0f;
  fx.qx(2, 1, 1) = -1.0f;  // V1 of column 2
  fx.qx(3, 1, 1) = 1.0f;   // V2 of column 2
  fx.qx(4, 1, 1) = 1.0f;
  TrackedParticle p = fx.particle(2, 1, 1, 0.5f, 0.5f, 0.5f);  // Vp = 0 exactly
  ASSERT_EQ(fx.track(p, kBig), kTerminated);
  EXPECT_EQ(p.J, 3);
  ASSERT_GE(fx.rec.pts.size(), 2u);
  EXPECT_EQ(fx.rec.pts[1].J, 3);
  EXPECT_NEAR(fx.rec.pts[1].time, std::log(1.0e20) / 0.2, 1e-3);  // from Vp = 1.0E-20
}

TEST(Flolin, EqualExitTimesChooseXOverYAndYOverZ) {
  Shape s;
  s.ncol = 2;
  s.nrow = 2;
  s.layer_dz = {1.0f, 1.0f};
  Fixture fx(s);
  // Cell (1, 2, 2): unit velocity toward face 2, face 4 and face 6; particle at its low corner.
  fx.qx(1, 2, 2) = 1.0f;
  fx.qx(2, 2, 2) = 1.0f;
  fx.qy(1, 3, 2) = 1.0f;
  fx.qy(1, 2, 2) = 1.0f;
  fx.qz(1, 2, 3) = 1.0f;
  fx.qz(1, 2, 2) = 1.0f;
  TrackedParticle p = fx.particle(1, 2, 2, 0.0f, 0.0f, 0.0f);
  fx.track(p, kBig);
  ASSERT_GE(fx.rec.pts.size(), 2u);
  EXPECT_EQ(fx.rec.pts[1].J, 2);  // x wins the three-way tie
  EXPECT_EQ(fx.rec.pts[1].I, 2);
  EXPECT_EQ(fx.rec.pts[1].K, 2);

  fx.qx(1, 2, 2) = fx.qx(2, 2, 2) = 0.0f;
  fx.rec.pts.clear();
  p = fx.particle(1, 2, 2, 0.5f, 0.0f, 0.0f);
  fx.track(p, kBig);
  ASSERT_GE(fx.rec.pts.size(), 2u);
  EXPECT_EQ(fx.rec.pts[1].J, 1);
  EXPECT_EQ(fx.rec.pts[1].I, 1);  // y wins over z
  EXPECT_EQ(fx.rec.pts[1].K, 2);
}

TEST(Flolin, TimeLimitExactlyAtAFaceKeepsTheParticleInItsCell) {
  Fixture fx(row_of(2, 10.0f));
  fx.qx(1, 1, 1) = 1.0f;
  fx.qx(2, 1, 1) = 3.0f;
  fx.qx(3, 1, 1) = 3.0f;
  TrackedParticle p = fx.particle(1, 1, 1, 0.0f, 0.5f, 0.5f);
  const float tface = partrack::dtcalc(1.0f, 3.0f, 0.0f, 10.0f, p.X).dt;
  ASSERT_EQ(fx.track(p, tface, 2), kStillMoving);
  EXPECT_EQ(p.J, 1);
  EXPECT_EQ(p.T, tface);
  EXPECT_LE(p.X, 10.0f);
  EXPECT_GE(p.X, 9.99f);  // on the face, or 0.001 of the width inside it
  EXPECT_EQ(fx.rec.pts.back().time, -tface);  // a time point: negative time
  // The next call takes it on from there without losing time.
  ASSERT_EQ(fx.track(p, kBig), kTerminated);
  EXPECT_EQ(fx.rec.pts[3].J, 2);
  EXPECT_NEAR(fx.rec.pts[3].time, tface, 0.004f);
}

TEST(Flolin, TimeLimitCodeSignsThePointAtTmax) {
  for (int32_t limit : {1, 2, 3}) {
    Fixture fx(row_of(1, 10.0f));
    fx.uniform_x(1.0f);
    TrackedParticle p = fx.particle(1, 1, 1, 0.0f, 0.5f, 0.5f, 1.0f);
    ASSERT_EQ(fx.track(p, 4.0f, limit), kStillMoving);
    ASSERT_EQ(fx.rec.pts.size(), 2u);
    EXPECT_EQ(fx.rec.pts[0].time, 1.0f);
    EXPECT_EQ(fx.rec.pts[1].time, limit == 1 ? 4.0f : -4.0f) << limit;
    EXPECT_FLOAT_EQ(p.X, 3.0f);
  }
}

TEST(Flolin, ZeroThicknessCellIsTrackedWithThickness001) {
  Shape s = row_of(2, 10.0f);
  s.dy = 2.0f;
  s.layer_dz = {0.0f};  // top = bottom
  s.porosity = 0.25f;
  Fixture fx(s);
  fx.uniform_x(0.5f);  // 0.25*10*(2*0.01)/0.5 = 0.1 per cell
  TrackedParticle p = fx.particle(1, 1, 1, 0.0f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);
  EXPECT_EQ(p.J, 2);
  EXPECT_NEAR(p.T, 0.2f, 1e-5f);
  EXPECT_NEAR(fx.rec.pts[1].time, 0.1f, 1e-6f);
  EXPECT_NEAR(fx.rec.pts[1].Z, 0.005f, 1e-6f);  // half-way up the 0.01 taken as thickness
}

TEST(Flolin, SaturatedThicknessSetsTheVelocityAndTheElevation) {
  // Two cells 10 long in a layer from 2 to 0, a flow of 1 through every x face: the velocity is
  // 1 / DZ with DZ the saturated thickness of each cell. ZL 0.5 is kept across the face, so the
  // exit point at the boundary lies half-way up the second cell's saturated thickness.
  struct Case {
    int32_t laycon;
    float head1, head2, t, z_end;
  };
  const Case kCases[] = {
      {0, 1.0f, 0.5f, 40.0f, 1.0f},   // the top, whatever the head
      {1, 1.0f, 0.5f, 15.0f, 0.25f},  // the head
      {1, 3.0f, 3.0f, 60.0f, 1.5f},   // the head, even above the top
      {2, 3.0f, 1.0f, 30.0f, 0.5f},   // the lesser of head and top
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.laycon << " " << c.head1 << " " << c.head2);
    Shape s = row_of(2, 10.0f);
    s.layer_dz = {2.0f};
    Fixture fx(s);
    fx.g.LAYCON[0] = c.laycon;
    fx.head(1, 1, 1) = c.head1;
    fx.head(2, 1, 1) = c.head2;
    fx.uniform_x(1.0f);
    TrackedParticle p = fx.particle(1, 1, 1, 0.0f, 0.5f, 0.5f);
    ASSERT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_EQ(p.J, 2);
    EXPECT_NEAR(p.T, c.t, 1e-5f * c.t);
    EXPECT_FLOAT_EQ(p.ZL, 0.5f);
    EXPECT_FLOAT_EQ(p.Z, c.z_end);
  }
}

TEST(Flolin, StopsOnTheExitFaceOfTheCellItLeaves) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> setup;
    int32_t j, i, k;
    float x, y, zl;
  };
  const Case kCases[] = {
      {"out of the grid along x", [](Fixture&) {}, 3, 1, 1, 3.0f, 0.5f, 0.5f},
      {"into an inactive cell", [](Fixture& f) { f.ibound(3, 1, 1) = 0; }, 2, 1, 1, 2.0f, 0.5f, 0.5f},
      {"into a dry cell", [](Fixture& f) { f.head(3, 1, 1) = f.g.HDRY; }, 2, 1, 1, 2.0f, 0.5f, 0.5f},
      {"out of the grid through row 1",
       [](Fixture& f) {
         f.uniform_x(0.0f);
         f.qy(1, 1, 1) = 1.0f;
         f.qy(1, 2, 1) = 1.0f;
       },
       1, 1, 1, 0.5f, 1.0f, 0.5f},
      {"out of the grid through column 1", [](Fixture& f) { f.uniform_x(-1.0f); }, 1, 1, 1, 0.0f, 0.5f, 0.5f},
      {"out of the grid through row NROW",
       [](Fixture& f) {
         f.uniform_x(0.0f);
         f.qy(1, 1, 1) = -1.0f;
         f.qy(1, 2, 1) = -1.0f;
       },
       1, 1, 1, 0.5f, 0.0f, 0.5f},
      {"out of the top of the grid",
       [](Fixture& f) {
         f.uniform_x(0.0f);
         f.qz(1, 1, 1) = 1.0f;
         f.qz(1, 1, 2) = 1.0f;
       },
       1, 1, 1, 0.5f, 0.5f, 1.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fixture fx(row_of(3));
    fx.uniform_x(1.0f);
    c.setup(fx);
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_EQ(p.J, c.j);
    EXPECT_EQ(p.I, c.i);
    EXPECT_EQ(p.K, c.k);
    EXPECT_FLOAT_EQ(p.X, c.x);
    EXPECT_FLOAT_EQ(p.Y, c.y);
    EXPECT_FLOAT_EQ(p.ZL, c.zl);
    // The last point is the exit face, in the cell left.
    EXPECT_EQ(fx.rec.pts.back().J, c.j);
    EXPECT_FLOAT_EQ(fx.rec.pts.back().X, c.x);
  }
}

TEST(Flolin, StartOfCallChecks) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> setup;
    int32_t status;
  };
  const Case kCases[] = {
      {"inactive cell", [](Fixture& f) { f.ibound(1, 1, 1) = 0; }, kStranded},
      {"dry cell", [](Fixture& f) { f.head(1, 1, 1) = f.g.HDRY; }, kStranded},
      {"stop zone",
       [](Fixture& f) {
         f.ibound(1, 1, 1) = 4;
         f.opt.stop_zone = 4;
       },
       kInStopZone},
      {"stop zone of a sink-marked cell",
       [](Fixture& f) {
         f.ibound(1, 1, 1) = -4000;
         f.opt.stop_zone = 4;
       },
       kInStopZone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fixture fx(row_of(2));
    fx.uniform_x(1.0f);
    c.setup(fx);
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f, 3.0f);
    const TrackedParticle before = p;
    EXPECT_EQ(fx.track(p, kBig), c.status);
    EXPECT_EQ(p.J, before.J);
    EXPECT_EQ(p.X, before.X);
    EXPECT_EQ(p.T, before.T);
    EXPECT_TRUE(fx.rec.pts.empty());
  }
}

TEST(Flolin, StopZoneStopsTheParticleOnEntry) {
  Fixture fx(row_of(4));
  fx.uniform_x(1.0f);
  fx.ibound(3, 1, 1) = 3;
  fx.opt.stop_zone = 3;
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kInStopZone);
  EXPECT_EQ(p.J, 3);
  EXPECT_FLOAT_EQ(p.X, 2.0f);
  EXPECT_NEAR(p.T, 1.5f, 1e-6f);
  // Zone 1 is never a stop zone.
  fx.ibound(3, 1, 1) = 1;
  fx.opt.stop_zone = 1;
  p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(fx.track(p, kBig), kTerminated);
  EXPECT_EQ(p.J, 4);
}

// One column of two layers with a bed between them: layer 1 from 5 to 3 (porosity 0.5), the bed
// from 3 to 2 (porosity 0.25), layer 2 from 2 to 0. A flow of 1 gives a velocity of 2 in the
// layers and 4 in the bed.
Shape bed_column() {
  Shape s;
  s.layer_dz = {2.0f, 2.0f};
  s.bed_dz = {1.0f, 0.0f};
  s.porosity = 0.5f;
  s.bed_porosity = 0.25f;
  return s;
}
void vertical_flow(Fixture& fx, float q) { fx.qz(1, 1, 1) = fx.qz(1, 1, 2) = fx.qz(1, 1, 3) = q; }

TEST(Flolin, CrossesAConfiningBedDownward) {
  Fixture fx(bed_column());
  vertical_flow(fx, -1.0f);
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);  // out of the bottom of the grid
  struct Want {
    int32_t k;
    float zl, z, t;
  };
  const Want kWant[] = {{1, 0.5f, 4.0f, 0.0f}, {1, 0.0f, 3.0f, 0.5f}, {2, 1.0f, 2.0f, 0.75f}, {2, 0.0f, 0.0f, 1.75f}};
  ASSERT_EQ(fx.rec.pts.size(), 4u);
  for (size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(fx.rec.pts[n].K, kWant[n].k);
    EXPECT_FLOAT_EQ(fx.rec.pts[n].ZL, kWant[n].zl);
    EXPECT_FLOAT_EQ(fx.rec.pts[n].Z, kWant[n].z);
    EXPECT_NEAR(fx.rec.pts[n].time, kWant[n].t, 1e-6f);
    EXPECT_FLOAT_EQ(fx.rec.pts[n].X, 0.5f);  // x and y do not change in the bed
  }
}

TEST(Flolin, CrossesAConfiningBedUpward) {
  Fixture fx(bed_column());
  vertical_flow(fx, 1.0f);
  TrackedParticle p = fx.particle(1, 1, 2, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);  // out of the top of the grid
  struct Want {
    int32_t k;
    float zl, z, t;
  };
  // Entering the bed from its bottom: ZL = -1 in layer 1 (the elevation is still that of the top
  // of layer 2); leaving it at its top with ZL = 0.
  const Want kWant[] = {{2, 0.5f, 1.0f, 0.0f}, {1, -1.0f, 2.0f, 0.5f}, {1, 0.0f, 3.0f, 0.75f}, {1, 1.0f, 5.0f, 1.75f}};
  ASSERT_EQ(fx.rec.pts.size(), 4u);
  for (size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(fx.rec.pts[n].K, kWant[n].k);
    EXPECT_FLOAT_EQ(fx.rec.pts[n].ZL, kWant[n].zl);
    EXPECT_FLOAT_EQ(fx.rec.pts[n].Z, kWant[n].z);
    EXPECT_NEAR(fx.rec.pts[n].time, kWant[n].t, 1e-6f);
  }
  EXPECT_EQ(p.K, 1);
  EXPECT_FLOAT_EQ(p.ZL, 1.0f);
}

TEST(Flolin, UpwardIntoALayerWithoutABedStartsAtItsBottom) {
  Shape s;
  s.layer_dz = {1.0f, 1.0f};
  Fixture fx(s);
  fx.qz(1, 1, 2) = fx.qz(1, 1, 3) = 1.0f;
  TrackedParticle p = fx.particle(1, 1, 2, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);  // converges onto the closed grid top
  ASSERT_GE(fx.rec.pts.size(), 2u);
  EXPECT_EQ(fx.rec.pts[1].K, 1);
  EXPECT_FLOAT_EQ(fx.rec.pts[1].ZL, 0.0f);
  EXPECT_FLOAT_EQ(fx.rec.pts[1].Z, 1.0f);
  EXPECT_FLOAT_EQ(fx.rec.pts[1].time, 0.5f);
}

TEST(Flolin, StopsInsideABedAtTmaxAndResumesFromThere) {
  Fixture fx(bed_column());
  vertical_flow(fx, -1.0f);
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, 0.6f, 3), kStillMoving);
  EXPECT_EQ(p.K, 1);
  EXPECT_NEAR(p.ZL, -0.4f, 1e-6f);  // 0.1 at velocity 4 through a bed 1 thick
  EXPECT_NEAR(p.Z, 2.6f, 1e-6f);
  EXPECT_FLOAT_EQ(p.T, 0.6f);
  EXPECT_FLOAT_EQ(fx.rec.pts.back().time, -0.6f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);
  EXPECT_EQ(p.K, 2);
  EXPECT_NEAR(p.T, 1.75f, 1e-6f);
  // The resumed call starts in the bed, where the first one ended, and leaves it at its bottom.
  ASSERT_EQ(fx.rec.pts.size(), 6u);
  EXPECT_EQ(fx.rec.pts[3].K, 1);
  EXPECT_NEAR(fx.rec.pts[3].ZL, -0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(fx.rec.pts[3].time, 0.6f);
  EXPECT_EQ(fx.rec.pts[4].K, 2);
  EXPECT_FLOAT_EQ(fx.rec.pts[4].ZL, 1.0f);
  EXPECT_NEAR(fx.rec.pts[4].time, 0.75f, 1e-6f);
}

TEST(Flolin, BedEndings) {
  for (const bool dry : {false, true}) {
    SCOPED_TRACE(dry ? "leaves the bed into a dry cell" : "leaves the bed into an inactive cell");
    Fixture fx(bed_column());
    vertical_flow(fx, -1.0f);
    if (dry)
      fx.head(1, 1, 2) = fx.g.HDRY;
    else
      fx.ibound(1, 1, 2) = 0;
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_EQ(p.K, 1);
    EXPECT_FLOAT_EQ(p.ZL, -1.0f);
    EXPECT_FLOAT_EQ(p.Z, 2.0f);
    EXPECT_NEAR(p.T, 0.75f, 1e-6f);
  }
  {
    SCOPED_TRACE("transient flow, below a layer without a bed: tracked in the cell");
    Shape s = row_of(2);
    s.layer_dz = {1.0f, 1.0f};
    Fixture fx(s);
    fx.ctx.STEADY = 0;
    fx.uniform_x(1.0f);
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, -0.5f);
    ASSERT_EQ(fx.track(p, kBig), kTerminated);  // out of the grid through face 2 of column 2
    EXPECT_EQ(p.J, 2);
    EXPECT_EQ(p.K, 1);
    EXPECT_NEAR(p.T, 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(p.ZL, 0.0f);  // the exit point below the cell bottom is taken up to ZL 0
  }
  {
    SCOPED_TRACE("no velocity in the bed");
    Fixture fx(bed_column());
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, -0.5f);
    ASSERT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_FLOAT_EQ(p.ZL, -0.5f);
    EXPECT_FLOAT_EQ(p.Z, 2.5f);
  }
  {
    SCOPED_TRACE("on the layer bottom above a bed, water going down: into the bed");
    Fixture fx(bed_column());
    vertical_flow(fx, -1.0f);
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.0f);
    ASSERT_EQ(fx.track(p, 0.1f), kStillMoving);
    EXPECT_EQ(p.K, 1);
    EXPECT_NEAR(p.ZL, -0.4f, 1e-6f);
  }
  {
    SCOPED_TRACE("a zero-length call in a bed of zero thickness leaves the particle as it is");
    Shape s;
    s.layer_dz = {1.0f, 1.0f};
    s.bed_dz = {0.0f};
    Fixture fx(s);
    fx.g.CBINDEX[0] = 1;  // a bed that pinches out to nothing
    fx.g.NCBD = 1;
    fx.g.POROSITY.resize(3, 1.0f);
    fx.qz(1, 1, 2) = -1.0f;
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, -0.5f, 2.0f);
    ASSERT_EQ(fx.track(p, 2.0f), kStillMoving);
    EXPECT_FLOAT_EQ(p.ZL, -0.5f);
    EXPECT_FLOAT_EQ(p.Z, 1.0f);
  }
}

TEST(Flolin, BottomOfALayerWithoutABedGoesOnDownInSteadyFlow) {
  Shape s;
  s.layer_dz = {1.0f, 1.0f};
  Fixture fx(s);
  fx.qz(1, 1, 1) = fx.qz(1, 1, 2) = -1.0f;
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.0f);
  ASSERT_EQ(fx.track(p, kBig), kTerminated);  // converges onto the closed grid bottom
  ASSERT_GE(fx.rec.pts.size(), 2u);
  EXPECT_EQ(fx.rec.pts[1].K, 2);
  EXPECT_FLOAT_EQ(fx.rec.pts[1].ZL, 1.0f);
  EXPECT_FLOAT_EQ(fx.rec.pts[1].time, 0.0f);

  // On the bottom of the bottom layer with water leaving the grid there: out of the grid.
  Fixture one(Shape{});
  one.qz(1, 1, 1) = one.qz(1, 1, 2) = -1.0f;
  p = one.particle(1, 1, 1, 0.5f, 0.5f, 0.0f);
  EXPECT_EQ(one.track(p, kBig), kTerminated);
  EXPECT_EQ(p.K, 1);
  EXPECT_FLOAT_EQ(p.ZL, 0.0f);
  EXPECT_FLOAT_EQ(p.T, 0.0f);
}

TEST(Flolin, CellWithoutExit) {
  struct Case {
    const char* what;
    int32_t steady, direction;
    float qss;
    int32_t status;
  };
  const Case kCases[] = {
      {"steady: terminated", 1, 0, 0.0f, kTerminated},
      {"transient, forward, net sink: terminated", 0, 0, -1.0f, kTerminated},
      {"transient, forward, net source: waits", 0, 0, 1.0f, kStillMoving},
      {"transient, forward, no source or sink: waits", 0, 0, 0.0f, kStillMoving},
      {"transient, backward, net source: terminated", 0, 1, 1.0f, kTerminated},
      {"transient, backward, net sink: waits", 0, 1, -1.0f, kStillMoving},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fixture fx(row_of(1, 10.0f));
    fx.qx(1, 1, 1) = 1.0f;  // converging on x = 5
    fx.qx(2, 1, 1) = -1.0f;
    fx.f.QSS[0] = c.qss;
    fx.ctx.STEADY = c.steady;
    fx.opt.direction = c.direction;
    TrackedParticle p = fx.particle(1, 1, 1, 0.2f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(fx.track(p, 6.0f), c.status);
    if (c.status == kStillMoving) {
      EXPECT_FLOAT_EQ(p.T, 6.0f);
      // V = 1 - 0.2 (x - 0) toward the stagnation point x = 5, from x = 2 for 5 time units.
      EXPECT_NEAR(p.X, 5.0 - 3.0 * std::exp(-0.2 * 5.0), 1e-5);
    } else {
      EXPECT_FLOAT_EQ(p.T, 1.0f);
      EXPECT_FLOAT_EQ(p.X, 2.0f);
    }
  }
}

TEST(Flolin, NoExitCellMetInsideTheLoop) {
  // The particle moves from column 1 into a converging column 2 and stops there (steady flow;
  // transient flow at a net sink); with column 2 in the stop zone it stops with the zone status.
  for (int32_t zone : {0, 2}) {
   for (int32_t steady : {1, 0}) {
    SCOPED_TRACE(zone * 10 + steady);
    Fixture fx(row_of(2, 10.0f));
    fx.ctx.STEADY = steady;
    fx.f.QSS[1] = -2.0f;
    fx.qx(1, 1, 1) = 1.0f;
    fx.qx(2, 1, 1) = 1.0f;
    fx.qx(3, 1, 1) = -1.0f;
    if (zone) {
      fx.ibound(2, 1, 1) = zone;
      fx.opt.stop_zone = zone;
    }
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(fx.track(p, 100.0f), zone ? kInStopZone : kTerminated);
    EXPECT_EQ(p.J, 2);
    EXPECT_FLOAT_EQ(p.X, 10.0f);
   }
  }
}

// Three columns, unit cells; column 2 discharges `fraction` of its inflow of 10 to an internal
// sink and is marked as a weak sink.
void weak_sink_row(Fixture& fx, float fraction) {
  fx.qx(1, 1, 1) = 10.0f;
  fx.qx(2, 1, 1) = 10.0f;
  fx.qx(3, 1, 1) = 10.0f * (1.0f - fraction);
  fx.qx(4, 1, 1) = 10.0f * (1.0f - fraction);
  fx.f.QSS[1] = -10.0f * fraction;
  fx.ibound(2, 1, 1) = 1001;
}

TEST(Flolin, WeakSinkOptions) {
  struct Case {
    const char* what;
    int32_t option;
    float threshold, fraction, qsto;
    int32_t final_j;  // 2: stopped on entering the weak sink, 3: passed through to the boundary
  };
  const Case kCases[] = {
      {"option 0 passes a sink of half the inflow", 0, 0.99f, 0.5f, 0.0f, 3},
      {"option 0 stops at a sink of more than 99 percent", 0, 0.99f, 0.995f, 0.0f, 2},
      {"option 1 stops at any weak sink", 1, 0.99f, 0.1f, 0.0f, 2},
      {"option 2 stops above the threshold", 2, 0.4f, 0.5f, 0.0f, 2},
      {"option 2 passes below the threshold", 2, 0.6f, 0.5f, 0.0f, 3},
      {"option 2 counts storage as inflow", 2, 0.4f, 0.5f, 20.0f, 3},  // 5 / (20 + 10)
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fixture fx(row_of(3));
    weak_sink_row(fx, c.fraction);
    fx.opt.weak_sink_option = c.option;
    fx.opt.weak_sink_threshold = c.threshold;
    fx.f.QSTO[1] = c.qsto;
    TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_EQ(p.J, c.final_j);
    if (c.final_j == 2) {
      EXPECT_FLOAT_EQ(p.X, 1.0f);
    }
  }
}

TEST(Flolin, WeakSinkWhenTrackingBackward) {
  struct Case {
    const char* what;
    int32_t option;
    float fraction;
    int32_t start_j;
    float t0;
    bool left_release_cell;
    int32_t final_j;
  };
  const Case kCases[] = {
      {"released in the sink at time 0: not stopped", 1, 0.1f, 2, 0.0f, false, 1},
      {"resumed in its release cell: not stopped", 1, 0.1f, 2, 0.5f, false, 1},
      {"at time 0 after leaving: not stopped", 1, 0.1f, 2, 0.0f, true, 1},
      {"back in the sink after leaving it: stopped", 1, 0.1f, 2, 0.5f, true, 2},
      {"arriving from column 3: stopped", 1, 0.1f, 3, 0.0f, false, 2},
      {"option 0 with the unreversed flows: stopped", 0, 0.995f, 3, 0.0f, false, 2},
      {"option 0 with the unreversed flows: passes", 0, 0.5f, 3, 0.0f, false, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fixture fx(row_of(3));
    weak_sink_row(fx, c.fraction);
    fx.flip();
    fx.opt.direction = 1;
    fx.opt.weak_sink_option = c.option;
    TrackedParticle p = fx.particle(c.start_j, 1, 1, 0.5f, 0.5f, 0.5f, c.t0);
    if (c.left_release_cell) p.start_cell = -p.start_cell;
    EXPECT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_EQ(p.J, c.final_j);
  }
}

TEST(Flolin, WeakSinkStopsAForwardParticleInItsReleaseCell) {
  // Only backward tracking spares the release cell: forward, a particle released in a weak sink
  // that stops particles does not move at all.
  for (int32_t option : {0, 1}) {
    SCOPED_TRACE(option);
    Fixture fx(row_of(3));
    weak_sink_row(fx, 0.995f);
    fx.opt.weak_sink_option = option;
    TrackedParticle p = fx.particle(2, 1, 1, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(fx.track(p, kBig), kTerminated);
    EXPECT_EQ(p.J, 2);
    EXPECT_FLOAT_EQ(p.X, 1.5f);
    EXPECT_EQ(p.T, 0.0f);
    EXPECT_EQ(p.start_cell, 2);
  }
}

TEST(Flolin, CellMoveLimitReturnsStillMoving) {
  // A closed circulation through four cells never ends; one call makes four moves.
  Shape s;
  s.ncol = 2;
  s.nrow = 2;
  Fixture fx(s);
  fx.qx(2, 1, 1) = 1.0f;   // row 1: column 1 -> 2
  fx.qy(2, 2, 1) = -1.0f;  // column 2: row 1 -> 2
  fx.qx(2, 2, 1) = -1.0f;  // row 2: column 2 -> 1
  fx.qy(1, 2, 1) = 1.0f;   // column 1: row 2 -> 1
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, kBig), kStillMoving);
  EXPECT_LT(p.T, kBig);
  EXPECT_EQ(fx.rec.pts.size(), 5u);  // start and four moves
  EXPECT_EQ(p.J, 1);
  EXPECT_EQ(p.I, 1);
}

// A field whose velocity is linear along each axis in the whole grid, so the cell-by-cell closed
// form is exact: u = U + B x, v = -B/2 y, w = -B/2 z (Darcy velocities; divided by porosity).
void linear_field(Fixture& fx, float U, float B) {
  const GridModel& g = fx.g;
  for (int32_t k = 1; k <= g.NLAY; ++k)
    for (int32_t i = 1; i <= g.NROW; ++i)
      for (int32_t j = 1; j <= g.NCOL + 1; ++j) {
        const float x = j > 1 ? g.XEDGE[static_cast<size_t>(j - 2)] : 0.0f;
        const float area = g.DELC[static_cast<size_t>(i - 1)] * (g.TOPELEV[0] - g.BOTELEV[0]);
        fx.qx(j, i, k) = (U + B * x) * area;
      }
  for (int32_t k = 1; k <= g.NLAY; ++k)
    for (int32_t i = 1; i <= g.NROW + 1; ++i)
      for (int32_t j = 1; j <= g.NCOL; ++j) {
        const float y = i <= g.NROW ? g.YEDGE[static_cast<size_t>(i - 1)] : 0.0f;
        const float area = g.DELR[static_cast<size_t>(j - 1)] * (g.TOPELEV[0] - g.BOTELEV[0]);
        fx.qy(j, i, k) = -0.5f * B * y * area;
      }
  for (int32_t k = 1; k <= g.NLAY + 1; ++k)
    for (int32_t i = 1; i <= g.NROW; ++i)
      for (int32_t j = 1; j <= g.NCOL; ++j) {
        const float z = k <= g.NLAY ? g.TOPELEV[g.cell(j, i, k)] : 0.0f;
        fx.qz(j, i, k) = -0.5f * B * z * g.DELR[static_cast<size_t>(j - 1)] * g.DELC[static_cast<size_t>(i - 1)];
      }
}

TEST(Flolin, MatchesTheAnalyticPathAndBackwardTrackingReturnsToTheStart) {
  Shape s;
  s.ncol = 4;
  s.nrow = 4;
  s.dx = s.dy = 10.0f;
  s.layer_dz = {5.0f, 5.0f};
  s.porosity = 0.3f;
  Fixture fx(s);
  const float U = 0.3f, B = 0.03f;
  linear_field(fx, U, B);
  TrackedParticle p = fx.particle(1, 1, 1, 0.2f, 0.5f, 0.6f);  // x = 2, y = 35, z = 8
  const TrackedParticle start = p;
  const double t = 12.0, rate = B / 0.3;
  ASSERT_EQ(fx.track(p, static_cast<float>(t)), kStillMoving);
  EXPECT_GE(fx.rec.pts.size(), 5u);  // several cells and a layer on the way
  EXPECT_EQ(p.J, 3);
  EXPECT_EQ(p.I, 3);
  EXPECT_EQ(p.K, 2);
  const double xa = (2.0 + U / B) * std::exp(rate * t) - U / B;
  const double ya = 35.0 * std::exp(-0.5 * rate * t);
  const double za = 8.0 * std::exp(-0.5 * rate * t);
  EXPECT_NEAR(p.X, xa, 1e-4 * xa);
  EXPECT_NEAR(p.Y, ya, 1e-4 * ya);
  EXPECT_NEAR(p.Z, za, 1e-4 * za);

  fx.flip();
  fx.opt.direction = 1;
  p.T = 0.0f;
  ASSERT_EQ(fx.track(p, static_cast<float>(t)), kStillMoving);
  EXPECT_EQ(p.J, start.J);
  EXPECT_EQ(p.I, start.I);
  EXPECT_EQ(p.K, start.K);
  EXPECT_NEAR(p.X, start.X, 1e-3f);
  EXPECT_NEAR(p.Y, start.Y, 1e-3f);
  EXPECT_NEAR(p.ZL, start.ZL, 1e-4f);
}

TEST(Flolin, PathlineFileGetsOneRecordPerPoint) {
  // Start, the face into column 2, and the time point at 8 (negative time), as full-form records.
  Fixture fx(row_of(2, 10.0f));
  fx.uniform_x(1.0f);
  const std::string path = (fx.dir / "pathline.txt").string();
  ASSERT_TRUE(fx.units.open(92, path, common::OpenStatus::New, common::Form::Text));
  partrack::PathlineFile file(fx.units.at(92), partrack::kFormFull, fx.g.NROW, fx.g.NCOL);
  fx.ctx.pathline = &file;
  fx.ctx.step = 12;
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(fx.track(p, 8.0f, 2), kStillMoving);
  fx.units.close(92);
  EXPECT_EQ(testsupport::read_file(path),
            "      7  5.00000E+00  5.00000E-01  5.00000E-01  5.00000E-01  0.00000E+00    1    1    1      12\n"
            "      7  1.00000E+01  5.00000E-01  5.00000E-01  5.00000E-01  5.00000E+00    2    1    1      12\n"
            "      7  1.30000E+01  5.00000E-01  5.00000E-01  5.00000E-01 -8.00000E+00    2    1    1      12\n");
}

TEST(Flolin, RecordsNothingOutsidePathlineMode) {
  Fixture fx(row_of(3));
  fx.uniform_x(1.0f);
  fx.opt.output_mode = 0;
  TrackedParticle p = fx.particle(1, 1, 1, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(fx.track(p, kBig), kTerminated);
  EXPECT_TRUE(fx.rec.pts.empty());
}

}  // namespace
