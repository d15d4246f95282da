// releas: a waiting particle in the segment that holds its release time, in a wet cell and the
// saturated part of it, is released with its elevation, working time and start record; every
// other case leaves it waiting (and says whether it waits for a later segment).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partrack/tracking/releas.h"
#include "tests/partrack/particle_rig.h"

namespace {

using namespace partrack;
using particlerig::kHdry;
using particlerig::kHnoflo;
using particlerig::Rig;

ReleaseSettings settings() {
  ReleaseSettings s;
  s.HNOFLO = kHnoflo;
  return s;
}

// Particle 1, waiting in cell (2, 1, K) at local z ZL with release time TR and code `code`.
void waiting(Rig& rig, int32_t K, float ZL, float TR, int32_t code = kCodePending) {
  const int32_t n = rig.ps.add(2, 1, K, 20.0f, 17.5f, ZL);
  rig.ps.start_cell[static_cast<size_t>(n - 1)] = rig.g.node(2, 1, K);
  write_start_record(rig.io, kWorkFileUnit, n, StartRecord{20.0f, 17.5f, ZL, code, TR, 0});
}

TEST(Releas, Cases) {
  struct Case {
    const char* what;
    int32_t K;
    float ZL, TR;
    int32_t code;
    float head;     // of the release cell
    int32_t laycon; // of its layer
    float T, TMAX;  // segment
    int32_t pending;
    bool released;
    float Z;        // elevation when released
  };
  // Layer 2 of the rig spans 10 .. 20, its head is 15.
  const Case kCases[] = {
      {"released", 2, 0.5f, 12.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 0, true, 15.0f},
      {"released at the segment start", 2, 0.25f, 10.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 0, true, 12.5f},
      {"release time before the segment", 2, 0.5f, 9.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 0, false, 0},
      {"release time at the segment end: later", 2, 0.5f, 20.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 1, false, 0},
      {"release time after the segment: later", 2, 0.5f, 30.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 1, false, 0},
      {"dry cell", 2, 0.5f, 12.0f, kCodePending, kHdry, 0, 10.0f, 20.0f, 0, false, 0},
      {"inactive cell", 2, 0.5f, 12.0f, kCodePending, kHnoflo, 0, 10.0f, 20.0f, 0, false, 0},
      {"local z above 1", 2, 1.5f, 12.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 0, false, 0},
      {"local z below -1", 2, -1.5f, 12.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 0, false, 0},
      {"in the bed below: never released", 2, -0.5f, 12.0f, kCodePending, 15.0f, 0, 10.0f, 20.0f, 0, false, 0},
      // With LAYCON 1 the saturated top is the head: local z 1 lies at 15 in a cell topped at 20.
      {"head as the top", 2, 1.0f, 12.0f, kCodePending, 15.0f, 1, 10.0f, 20.0f, 0, true, 15.0f},
      // LAYCON 1 and a head below the bottom: the elevation is outside the saturated part.
      {"head below the bottom", 2, 0.5f, 12.0f, kCodePending, 5.0f, 1, 10.0f, 20.0f, 0, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    waiting(rig, c.K, c.ZL, c.TR, c.code);
    rig.head(2, 1, c.K) = c.head;
    rig.g.LAYCON[static_cast<size_t>(c.K - 1)] = c.laycon;
    float T = c.T;
    EXPECT_EQ(releas(rig.io, 1, rig.ps, rig.g, rig.f, T, c.TMAX, 7, settings()), c.pending);
    const StartRecord r = rig.record(1);
    if (c.released) {
      EXPECT_EQ(rig.ps.T[0], kReleased);
      EXPECT_EQ(rig.ps.Z[0], c.Z);
      EXPECT_EQ(T, c.TR);
      EXPECT_EQ(r.code, kCodeReleased);
      EXPECT_EQ(r.step, 7);
      EXPECT_EQ(r.ZL0, c.ZL);
      EXPECT_EQ(r.TR, c.TR);
      EXPECT_EQ(r.X0, 20.0f);
    } else {
      EXPECT_EQ(rig.ps.T[0], kNotReleased);
      EXPECT_EQ(T, c.T);
      EXPECT_EQ(r.code, kCodePending);
      EXPECT_EQ(r.step, 0);
    }
  }
}

// A record with code 0 only becomes released; its record and the working time stay.
TEST(Releas, CodeZeroIsOnlyMarkedReleased) {
  Rig rig;
  waiting(rig, 1, 0.5f, 12.0f, kCodeReleased);
  float T = 10.0f;
  EXPECT_EQ(releas(rig.io, 1, rig.ps, rig.g, rig.f, T, 20.0f, 7, settings()), 0);
  EXPECT_EQ(rig.ps.T[0], kReleased);
  EXPECT_EQ(T, 10.0f);
  EXPECT_EQ(rig.record(1).step, 0);
}

// A negative local z in the bottom layer is an impossible position: the run stops.
TEST(Releas, BedPositionInTheBottomLayerStops) {
  Rig rig;
  waiting(rig, 3, -0.5f, 12.0f);
  float T = 10.0f;
  rig.expect_stop([&] { releas(rig.io, 1, rig.ps, rig.g, rig.f, T, 20.0f, 7, settings()); },
                  {" RUN STOPPED. INCONSISTENT CONFINING BED LOCATION"});
}

// A start cell that is not a cell of the grid is never released and reads nothing outside it.
TEST(Releas, StartCellOutsideTheGrid) {
  for (int32_t node : {0, 19, 1 << 30}) {
    Rig rig;
    waiting(rig, 1, 0.5f, 12.0f);
    rig.ps.start_cell[0] = node;
    float T = 10.0f;
    EXPECT_EQ(releas(rig.io, 1, rig.ps, rig.g, rig.f, T, 20.0f, 7, settings()), 0);
    EXPECT_EQ(rig.ps.T[0], kNotReleased);
  }
}

// A particle whose start record is not in the work file is damage the run cannot go on with.
TEST(Releas, MissingStartRecordStops) {
  Rig rig;
  waiting(rig, 1, 0.5f, 12.0f);
  rig.ps.add(1, 1, 1, 0, 0, 0);
  float T = 10.0f;
  rig.expect_stop([&] { releas(rig.io, 2, rig.ps, rig.g, rig.f, T, 20.0f, 7, settings()); },
                  {" ERROR READING PARTICLE WORK FILE: PARTICLE 2. STOP."});
}

}  // namespace
