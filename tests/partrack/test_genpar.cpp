// Generated starting locations: voldiv and facdiv patterns, the particle maximum, and genpar's
// releases (schedule, steady-state copies, transient steps), cell choice (dry, inactive,
// constant-head and uppermost-active options), global positions, start records and saved lines.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "partrack/tracking/genpar.h"
#include "tests/partrack/particle_rig.h"

namespace {

using namespace partrack;
using particlerig::kHdry;
using particlerig::kHnoflo;
using particlerig::Rig;

using Local = std::tuple<float, float, float>;

std::vector<Local> locals(const ParticleState& ps) {
  std::vector<Local> out;
  for (int32_t n = 0; n < ps.count(); ++n) out.emplace_back(ps.X[static_cast<size_t>(n)], ps.Y[static_cast<size_t>(n)], ps.ZL[static_cast<size_t>(n)]);
  return out;
}

TEST(Voldiv, PatternInsideTheCell) {
  Rig rig;
  voldiv(rig.io, 2, 1, 3, rig.ps, 1, 1, 1, 97, true);
  EXPECT_EQ(locals(rig.ps), (std::vector<Local>{{0.5f, 0.5f, 0.5f}}));
  EXPECT_EQ(rig.ps.J[0], 2);
  EXPECT_EQ(rig.ps.I[0], 1);
  EXPECT_EQ(rig.ps.K[0], 3);
  rig.ps.clear();
  // z outermost, then y, then x.
  voldiv(rig.io, 1, 1, 1, rig.ps, 2, 1, 2, 97, true);
  EXPECT_EQ(locals(rig.ps), (std::vector<Local>{{0.25f, 0.5f, 0.25f}, {0.75f, 0.5f, 0.25f}, {0.25f, 0.5f, 0.75f}, {0.75f, 0.5f, 0.75f}}));
  rig.ps.clear();
  voldiv(rig.io, 1, 1, 1, rig.ps, 1, 2, 1, 97, true);
  EXPECT_EQ(locals(rig.ps), (std::vector<Local>{{0.5f, 0.25f, 0.5f}, {0.5f, 0.75f, 0.5f}}));
  rig.ps.clear();
  voldiv(rig.io, 1, 1, 1, rig.ps, 0, 3, 3, 97, true);  // no particle along x: none at all
  EXPECT_EQ(rig.ps.count(), 0);
}

TEST(Facdiv, PatternOnEachFace) {
  struct Case {
    int32_t face, n1, n2;
    std::vector<Local> expected;
  };
  const Case kCases[] = {
      {6, 2, 1, {{0.25f, 0.5f, 0.9999f}, {0.75f, 0.5f, 0.9999f}}},
      {5, 1, 2, {{0.5f, 0.25f, 0.0001f}, {0.5f, 0.75f, 0.0001f}}},
      {1, 2, 2, {{0.0001f, 0.25f, 0.25f}, {0.0001f, 0.25f, 0.75f}, {0.0001f, 0.75f, 0.25f}, {0.0001f, 0.75f, 0.75f}}},
      {2, 1, 2, {{0.9999f, 0.5f, 0.25f}, {0.9999f, 0.5f, 0.75f}}},
      {3, 2, 1, {{0.25f, 0.0001f, 0.5f}, {0.75f, 0.0001f, 0.5f}}},
      {4, 1, 2, {{0.5f, 0.9999f, 0.25f}, {0.5f, 0.9999f, 0.75f}}},
      {7, 2, 2, {}},
      {0, 2, 2, {}},
      {6, 0, 5, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.face);
    Rig rig;
    facdiv(rig.io, 3, 2, 1, rig.ps, c.face, c.n1, c.n2, 97, true);
    EXPECT_EQ(locals(rig.ps), c.expected);
  }
}

TEST(Voldiv, ParticleMaximumEndsTheRun) {
  for (bool batch : {false, true}) {
    SCOPED_TRACE(batch);
    Rig rig;
    rig.ps.maximum = 3;
    rig.expect_stop([&] { voldiv(rig.io, 1, 1, 1, rig.ps, 2, 2, 1, 97, batch); },
                    {"MAXIMUM NUMBER OF PARTICLES EXCEEDED. RUN STOPPED."});
    EXPECT_EQ(rig.ps.count(), 3);
    // The console has it in interactive runs only; the listing file always.
    EXPECT_EQ(rig.con.out().find("MAXIMUM NUMBER") != std::string::npos, !batch);
    EXPECT_TRUE(rig.has_line("MAXIMUM NUMBER OF PARTICLES EXCEEDED. RUN STOPPED."));
  }
  Rig rig;
  rig.ps.maximum = 4;
  facdiv(rig.io, 1, 1, 1, rig.ps, 6, 2, 2, 97, true);  // exactly the maximum is fine
  EXPECT_EQ(rig.ps.count(), 4);
  rig.expect_stop([&] { facdiv(rig.io, 1, 1, 1, rig.ps, 5, 1, 1, 97, true); }, {});
}

// One particle at the centre of every cell of a box.
Subregion centres(int32_t j1, int32_t j2, int32_t i1, int32_t i2, int32_t k1, int32_t k2) {
  Subregion s;
  s.J1 = j1;
  s.J2 = j2;
  s.I1 = i1;
  s.I2 = i2;
  s.K1 = k1;
  s.K2 = k2;
  return s;
}

struct Placed {
  int32_t J, I, K;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> cells(const ParticleState& ps) {
  std::vector<Placed> out;
  for (size_t n = 0; n < static_cast<size_t>(ps.count()); ++n) out.push_back({ps.J[n], ps.I[n], ps.K[n]});
  return out;
}

TEST(Genpar, CellOrderGlobalPositionsAndStartRecords) {
  Rig rig;
  Subregion s = centres(2, 3, 1, 2, 2, 2);
  s.NX = 2;
  genpar(rig.io, s, ReleaseSchedule{}, GenparSettings{}, rig.g, rig.t, rig.f, nullptr, rig.ps);
  // K outermost, then I, then J; two particles a cell along x.
  EXPECT_EQ(cells(rig.ps), (std::vector<Placed>{{2, 1, 2}, {2, 1, 2}, {3, 1, 2}, {3, 1, 2}, {2, 2, 2}, {2, 2, 2}, {3, 2, 2}, {3, 2, 2}}));
  // Column 2 spans 10..30, column 3 30..60; row 1 15..20, row 2 0..15.
  const std::vector<float> x = {15.0f, 25.0f, 37.5f, 52.5f, 15.0f, 25.0f, 37.5f, 52.5f};
  const std::vector<float> y = {17.5f, 17.5f, 17.5f, 17.5f, 7.5f, 7.5f, 7.5f, 7.5f};
  EXPECT_EQ(rig.ps.X, x);
  EXPECT_EQ(rig.ps.Y, y);
  for (int32_t n = 1; n <= rig.ps.count(); ++n) {
    SCOPED_TRACE(n);
    const size_t p = static_cast<size_t>(n - 1);
    EXPECT_EQ(rig.ps.start_cell[p], rig.g.node(rig.ps.J[p], rig.ps.I[p], rig.ps.K[p]));
    EXPECT_EQ(rig.ps.T[p], kReleased);
    const StartRecord r = rig.record(n);
    EXPECT_EQ(r.X0, x[p]);
    EXPECT_EQ(r.Y0, y[p]);
    EXPECT_EQ(r.ZL0, 0.5f);
    EXPECT_EQ(r.code, kCodeReleased);
    EXPECT_EQ(r.TR, 0.0f);
    EXPECT_EQ(r.step, 0);
  }
  EXPECT_EQ(rig.units.at(kWorkFileUnit).size_bytes(), 8 * kStartRecordBytes);
}

TEST(Genpar, DryInactiveAndConstantHeadCells) {
  for (int32_t constant_head : {0, 1}) {
    SCOPED_TRACE(constant_head);
    Rig rig;
    rig.head(1, 1, 1) = kHdry;
    rig.head(2, 1, 1) = kHnoflo;
    rig.ibound(3, 1, 1) = -1;     // constant head
    rig.ibound(1, 2, 1) = -3000;  // constant head marked as discharging
    rig.ibound(2, 2, 1) = 0;      // inactive code but a wet head: the head decides
    GenparSettings set;
    set.HNOFLO = kHnoflo;
    set.constant_head = constant_head;
    genpar(rig.io, centres(1, 3, 1, 2, 1, 1), ReleaseSchedule{}, set, rig.g, rig.t, rig.f, nullptr, rig.ps);
    std::vector<Placed> expected;
    if (constant_head) expected.push_back({3, 1, 1});
    if (constant_head) expected.push_back({1, 2, 1});
    expected.push_back({2, 2, 1});
    expected.push_back({3, 2, 1});
    EXPECT_EQ(cells(rig.ps), expected);
  }
}

TEST(Genpar, UppermostActiveCell) {
  Rig rig;
  rig.head(1, 1, 1) = kHdry;  // column (1, 1): layer 2
  rig.head(2, 1, 1) = kHnoflo;
  rig.head(2, 1, 2) = kHdry;  // column (2, 1): layer 3
  for (int32_t k = 1; k <= 3; ++k) rig.head(3, 1, k) = kHnoflo;  // column (3, 1): no wet layer
  rig.ibound(1, 2, 1) = -1;   // column (1, 2): the constant-head top layer is taken, then refused
  GenparSettings set;
  set.HNOFLO = kHnoflo;
  Subregion s = centres(1, 3, 1, 2, 1, 1);
  s.uppermost = 1;
  genpar(rig.io, s, ReleaseSchedule{}, set, rig.g, rig.t, rig.f, nullptr, rig.ps);
  EXPECT_EQ(cells(rig.ps), (std::vector<Placed>{{1, 1, 2}, {2, 1, 3}, {2, 2, 1}, {3, 2, 1}}));
}

TEST(Genpar, FacesInFaceOrder) {
  Rig rig;
  Subregion s = centres(1, 1, 1, 1, 1, 1);
  s.placement = 1;
  s.face = {0, 0, 0, 1, 0, 1};  // faces 6 and 4, placed as 4 then 6
  s.face_counts[3] = {1, 1};
  s.face_counts[5] = {2, 1};
  genpar(rig.io, s, ReleaseSchedule{}, GenparSettings{}, rig.g, rig.t, rig.f, nullptr, rig.ps);
  ASSERT_EQ(rig.ps.count(), 3);
  EXPECT_EQ(rig.ps.ZL, (std::vector<float>{0.5f, 0.9999f, 0.9999f}));
  EXPECT_EQ(rig.ps.X, (std::vector<float>{5.0f, 2.5f, 7.5f}));
  EXPECT_EQ(rig.ps.Y, (std::vector<float>{(1.0f - 0.9999f) * 15.0f + 0.9999f * 20.0f, 17.5f, 17.5f}));
}

// Bounds beyond the grid (and minima below 1) read nothing outside it.
TEST(Genpar, SubregionBoundsOutsideTheGrid) {
  Rig rig;
  genpar(rig.io, centres(-5, 99, 0, 2, 3, 7), ReleaseSchedule{}, GenparSettings{}, rig.g, rig.t, rig.f, nullptr, rig.ps);
  EXPECT_EQ(rig.ps.count(), 6);
  rig.ps.clear();
  genpar(rig.io, centres(4, 9, 1, 1, 1, 1), ReleaseSchedule{}, GenparSettings{}, rig.g, rig.t, rig.f, nullptr, rig.ps);
  EXPECT_EQ(rig.ps.count(), 0);
}

struct Released {
  float TR;
  int32_t code;
  bool operator==(const Released&) const = default;
};

std::vector<Released> releases(Rig& rig) {
  std::vector<Released> out;
  for (int32_t n = 1; n <= rig.ps.count(); ++n) {
    const StartRecord r = rig.record(n);
    out.push_back({r.TR, r.code});
    EXPECT_EQ(rig.ps.T[static_cast<size_t>(n - 1)], r.code == kCodePending ? kNotReleased : kReleased);
  }
  return out;
}

TEST(Genpar, ReleaseSchedule) {
  struct Case {
    const char* what;
    ReleaseSchedule rel;
    std::vector<Released> expected;
  };
  const Case kCases[] = {
      // Three releases at 10, 20 and 25: two additional releases, the third held at the last time.
      {"10, 20, 25", {2, 10.0f, 25.0f, 10.0f, 1.0e30f}, {{10, -2}, {20, -2}, {25, -2}}},
      {"release at 0 is released", {1, 0.0f, 5.0f, 5.0f, 1.0e30f}, {{0, 0}, {5, -2}}},
      {"last below first: not held", {2, 10.0f, 5.0f, 10.0f, 1.0e30f}, {{10, -2}, {20, -2}, {30, -2}}},
      {"at or after the limit is skipped", {3, 0.0f, 30.0f, 10.0f, 20.0f}, {{0, 0}, {10, -2}}},
      {"negative additional is one release", {-4, 3.0f, 3.0f, 0.0f, 1.0e30f}, {{3, -2}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    genpar(rig.io, centres(2, 2, 1, 1, 1, 1), c.rel, GenparSettings{}, rig.g, rig.t, rig.f, nullptr, rig.ps);
    EXPECT_EQ(releases(rig), c.expected);
  }
}

// Steady state: releases after the first copy its particles, whatever the cells are by then.
TEST(Genpar, SteadyStateCopiesOfTheFirstRelease) {
  Rig rig;
  rig.head(1, 1, 1) = kHdry;
  Subregion s = centres(1, 2, 1, 1, 1, 1);
  s.NZ = 2;
  GenparSettings set;
  set.save_unit = 20;
  ASSERT_TRUE(rig.units.open(20, (rig.tmp / "saved.loc").string(), common::OpenStatus::New, common::Form::Text));
  genpar(rig.io, s, ReleaseSchedule{2, 0.0f, 20.0f, 10.0f, 1.0e30f}, set, rig.g, rig.t, rig.f, nullptr, rig.ps);
  ASSERT_EQ(rig.ps.count(), 6);
  for (size_t n = 2; n < 6; ++n) {
    EXPECT_EQ(rig.ps.J[n], 2);
    EXPECT_EQ(rig.ps.X[n], 20.0f);
    EXPECT_EQ(rig.ps.Y[n], 17.5f);
    EXPECT_EQ(rig.ps.ZL[n], n % 2 == 0 ? 0.25f : 0.75f);
    EXPECT_EQ(rig.ps.start_cell[n], rig.g.node(2, 1, 1));
  }
  EXPECT_EQ(releases(rig), (std::vector<Released>{{0, 0}, {0, 0}, {10, -2}, {10, -2}, {20, -2}, {20, -2}}));
  rig.units.close(20);
  // The copies' saved lines repeat the local coordinates of the particles they copy.
  EXPECT_EQ(testsupport::read_lines(rig.tmp / "saved.loc"),
            (std::vector<std::string>{
                "    2    1    1     0.5000000   0.5000000   0.2500000  0 0 0    0.00000E+00",
                "    2    1    1     0.5000000   0.5000000   0.7500000  0 0 0    0.00000E+00",
                "    2    1    1     0.5000000   0.5000000   0.2500000  0 0 0    0.10000E+02",
                "    2    1    1     0.5000000   0.5000000   0.7500000  0 0 0    0.10000E+02",
                "    2    1    1     0.5000000   0.5000000   0.2500000  0 0 0    0.20000E+02",
                "    2    1    1     0.5000000   0.5000000   0.7500000  0 0 0    0.20000E+02",
            }));
}

TEST(Genpar, SavedLinesOfFacePlacements) {
  Rig rig;
  ASSERT_TRUE(rig.units.open(20, (rig.tmp / "saved.loc").string(), common::OpenStatus::New, common::Form::Text));
  Subregion s = centres(3, 3, 2, 2, 1, 1);
  s.placement = 1;
  s.face = {1, 0, 0, 0, 0, 0};
  s.face_counts[0] = {1, 3};
  GenparSettings set;
  set.save_unit = 20;
  genpar(rig.io, s, ReleaseSchedule{0, 12.5f, 12.5f, 0.0f, 1.0e30f}, set, rig.g, rig.t, rig.f, nullptr, rig.ps);
  rig.units.close(20);
  EXPECT_EQ(testsupport::read_lines(rig.tmp / "saved.loc"),
            (std::vector<std::string>{
                "    3    2    1     0.0001000   0.5000000   0.1666667  0 0 0    0.12500E+02",
                "    3    2    1     0.0001000   0.5000000   0.5000000  0 0 0    0.12500E+02",
                "    3    2    1     0.0001000   0.5000000   0.8333334  0 0 0    0.12500E+02",
            }));
}

// Transient: each release's step is loaded before its cells are checked, so that every release
// is placed against the heads of its own step; a release in no step is skipped.
TEST(Genpar, TransientReleasesUseTheirOwnStep) {
  Rig rig;
  rig.transient();
  particlerig::TableLoader loader(rig.f);
  std::vector<float> h1 = rig.f.HEAD, h2 = rig.f.HEAD;
  std::vector<int32_t> ib1 = rig.f.IBOUND, ib2 = rig.f.IBOUND;
  h1[rig.g.cell(1, 1, 1)] = kHdry;    // step 1: cell (1,1,1) dry
  h2[rig.g.cell(2, 1, 1)] = kHnoflo;  // step 2: cell (2,1,1) inactive, (3,1,1) constant head
  ib2[rig.g.cell(3, 1, 1)] = -1;
  loader.steps[{1, 1}] = {h1, ib1};
  loader.steps[{2, 1}] = {h2, ib2};
  GenparSettings set;
  set.HNOFLO = kHnoflo;
  set.reference_time = 5.0f;
  // Releases at 2, 4, 6, 8 and 10: simulation times 7 and 9 in step 1, 11 and 13 in step 2,
  // 15 in step 2 too; the schedule is then asked again starting beyond the simulation.
  genpar(rig.io, centres(1, 3, 1, 1, 1, 1), ReleaseSchedule{4, 2.0f, 10.0f, 2.0f, 1.0e30f}, set, rig.g, rig.t,
         rig.f, &loader, rig.ps);
  EXPECT_EQ(loader.asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}}));
  EXPECT_EQ(cells(rig.ps), (std::vector<Placed>{{2, 1, 1}, {3, 1, 1}, {2, 1, 1}, {3, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
  EXPECT_EQ(releases(rig), (std::vector<Released>{{2, -2}, {2, -2}, {4, -2}, {4, -2}, {6, -2}, {8, -2}, {10, -2}}));
  const int32_t before = rig.ps.count();
  genpar(rig.io, centres(1, 3, 1, 1, 1, 1), ReleaseSchedule{1, 16.0f, 30.0f, 1.0f, 1.0e30f}, set, rig.g, rig.t,
         rig.f, &loader, rig.ps);
  EXPECT_EQ(rig.ps.count(), before);  // simulation times 21 and 22 lie in no step
  // A step the loader does not have is skipped as well.
  loader.steps.erase({1, 1});
  genpar(rig.io, centres(1, 3, 1, 1, 1, 1), ReleaseSchedule{}, set, rig.g, rig.t, rig.f, &loader, rig.ps);
  EXPECT_EQ(rig.ps.count(), before);
}

}  // namespace
