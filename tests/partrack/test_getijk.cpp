// getijk: every coordinate mode of x, y and z, the rejections, and the second chance of a found
// value lying exactly on a face shared with a neighbouring cell. The grid of the particle rig:
// XEDGE 10, 30, 60; YEDGE 20 (row 1), 15 (row 2); three layers.
#include <gtest/gtest.h>

#include <climits>

#include "partrack/tracking/getijk.h"
#include "tests/partrack/particle_rig.h"

namespace {

using partrack::getijk;
using partrack::Location;
using particlerig::kHdry;
using particlerig::kHnoflo;

// Both weights as the conversion forms them in single precision: a value moved just inside the
// low edge, just inside the high edge.
float near_low(float L, float R) { return 0.999f * L + 0.001f * R; }
// The weights are kept in this form because results are compared for exact equality. Between 10
// and 30 the sum is 0.01 + 29.97 = 29.98.
float near_high(float L, float R) { return 0.001f * L + 0.999f * R; }

// One row of the mode table. The inner braces of the location hold the modes of x, y and z: 0 is a
// fraction of the given cell, 1 a global coordinate checked against that cell, 2 a global
// coordinate whose cell is searched for. Rejected rows end in zeros that are not compared.
struct Case {
  const char* what;
  Location in;
  bool accepted;
  int32_t J, I, K;
  float x, y, z;
};

// Fractions of x and y become global positions while z stays local. In the quarter case column 3
// spans 30 to 60 and row 2 spans 0 to 15, so 0.25 gives 37.5 and 0.75 gives 11.25. A fraction on
// or beyond an edge is pulled just inside: local z 2.5 ends at 0.999 and -4 at -0.999, negative z
// being the bed.
TEST(Getijk, CoordinateModes) {
  // In mode 2 the column and row passed in are ignored, which is why 9, 9 is accepted and comes
  // back as 1, 2. In mode 1 a value of 30.0002 still counts as the face at 30, but 31 is rejected.
  // Of the z modes tried, only 0 is accepted.
  const Case kCases[] = {
      {"local centre", {2, 1, 1, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0}, true, 2, 1, 1, 20.0f, 17.5f, 0.5f},
      {"local quarter", {3, 2, 2, 0.25f, 0.75f, 0.25f, {0, 0, 0}, 0}, true, 3, 2, 2, 37.5f, 11.25f, 0.25f},
      {"local 0 moves inside", {2, 1, 1, 0.0f, 0.0f, 0.0f, {0, 0, 0}, 0}, true, 2, 1, 1, near_low(10, 30), near_low(15, 20), 0.001f},
      {"local below 0 as 0", {2, 2, 1, -3.0f, -0.1f, 0.5f, {0, 0, 0}, 0}, true, 2, 2, 1, near_low(10, 30), near_low(0, 15), 0.5f},
      {"local 1 and above", {1, 1, 3, 1.0f, 7.0f, 1.0f, {0, 0, 0}, 0}, true, 1, 1, 3, near_high(0, 10), near_high(15, 20), 0.999f},
      {"local z above 1", {1, 1, 1, 0.5f, 0.5f, 2.5f, {0, 0, 0}, 0}, true, 1, 1, 1, 5.0f, 17.5f, 0.999f},
      {"local z in the bed", {1, 1, 1, 0.5f, 0.5f, -0.5f, {0, 0, 0}, 0}, true, 1, 1, 1, 5.0f, 17.5f, -0.5f},
      {"local z -1 and below", {1, 1, 1, 0.5f, 0.5f, -4.0f, {0, 0, 0}, 0}, true, 1, 1, 1, 5.0f, 17.5f, -0.999f},
      {"global inside", {2, 2, 1, 25.0f, 3.0f, 0.5f, {1, 1, 0}, 0}, true, 2, 2, 1, 25.0f, 3.0f, 0.5f},
      {"global on the right face", {2, 1, 1, 30.0f, 20.0f, 0.5f, {1, 1, 0}, 0}, true, 2, 1, 1, near_high(10, 30), near_high(15, 20), 0.5f},
      {"global on the left face", {2, 1, 1, 10.0f, 15.0f, 0.5f, {1, 1, 0}, 0}, true, 2, 1, 1, near_low(10, 30), near_low(15, 20), 0.5f},
      {"global within the tolerance", {2, 1, 1, 30.0002f, 17.0f, 0.5f, {1, 1, 0}, 0}, true, 2, 1, 1, near_high(10, 30), 17.0f, 0.5f},
      {"global beyond the column", {2, 1, 1, 31.0f, 17.0f, 0.5f, {1, 1, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"global before the column", {2, 1, 1, 9.9f, 17.0f, 0.5f, {1, 1, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"global beyond the row", {2, 1, 1, 20.0f, 14.0f, 0.5f, {1, 1, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"found", {0, 0, 2, 25.0f, 16.0f, 0.5f, {2, 2, 0}, 0}, true, 2, 1, 2, 25.0f, 16.0f, 0.5f},
      {"found at 0", {9, 9, 1, 0.0f, 0.0f, 0.5f, {2, 2, 0}, 0}, true, 1, 2, 1, near_low(0, 10), near_low(0, 15), 0.5f},
      {"found at the far faces", {0, 0, 1, 60.0f, 20.0f, 0.5f, {2, 2, 0}, 0}, true, 3, 1, 1, near_high(30, 60), near_high(15, 20), 0.5f},
      {"found on inner faces (wet)", {0, 0, 1, 30.0f, 15.0f, 0.5f, {2, 2, 0}, 0}, true, 2, 2, 1, near_high(10, 30), near_high(0, 15), 0.5f},
      {"found beyond the grid", {0, 0, 1, 60.5f, 1.0f, 0.5f, {2, 2, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"found below 0", {0, 0, 1, 1.0f, -0.5f, 0.5f, {2, 2, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"z as an elevation", {1, 1, 1, 0.5f, 0.5f, 25.0f, {0, 0, 1}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"z to be found", {1, 1, 1, 0.5f, 0.5f, 25.0f, {0, 0, 2}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"unknown mode", {1, 1, 1, 0.5f, 0.5f, 0.5f, {3, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"negative mode", {1, 1, 1, 0.5f, 0.5f, 0.5f, {0, -1, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"column 0", {0, 1, 1, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"column beyond", {4, 1, 1, 0.5f, 0.5f, 0.5f, {1, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"row negative", {1, -7, 1, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"row beyond", {1, 3, 1, 0.5f, 0.5f, 0.5f, {0, 1, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"layer 0", {1, 1, 0, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"layer beyond", {1, 1, INT_MAX, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
      {"largest indices", {INT_MAX, INT_MIN, INT_MAX, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0}, false, 0, 0, 0, 0, 0, 0},
  };
  // No case changes the heads, so one rig serves the table.
  particlerig::Rig rig;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // getijk writes its result into the location it is given, so it works on a copy of the
    // constant row.
    Location loc = c.in;
    ASSERT_EQ(getijk(loc, rig.g, rig.f.HEAD, kHnoflo), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(loc.J, c.J);
    EXPECT_EQ(loc.I, c.I);
    EXPECT_EQ(loc.K, c.K);
    EXPECT_EQ(loc.x, c.x);
    EXPECT_EQ(loc.y, c.y);
    EXPECT_EQ(loc.z, c.z);
  }
}

// The same cell (2, 1, 1) is reached by fractions, by search and by a global position with its
// cell. The point x = 20, y = 17 lies inside 10 to 30 and 15 to 20, off the faces, so no neighbour
// can take over.
TEST(Getijk, DryOrInactiveCellsAreRejected) {
  for (float mark : {kHdry, kHnoflo}) {
    particlerig::Rig rig;
    rig.head(2, 1, 1) = mark;
    for (Location loc : {Location{2, 1, 1, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0},
                         Location{0, 0, 1, 20.0f, 17.0f, 0.5f, {2, 2, 0}, 0},
                         Location{2, 1, 1, 20.0f, 17.0f, 0.5f, {1, 1, 0}, 0}})
      EXPECT_FALSE(getijk(loc, rig.g, rig.f.HEAD, kHnoflo));
  }
}

// x = 30 is the face between columns 2 and 3, y = 15 the face between rows 2 and 1; the search
// takes column 2 and row 2. Heads of the four cells around the corner (layer 1), in the order
// tried: (2, 2), (2, 1), (3, 2), (3, 1).
TEST(Getijk, SharedFaceSecondChance) {
  struct Face {
    const char* what;
    // Only an axis in mode 2 can move to the neighbour across its face; mode 1 keeps the cell it
    // was given.
    std::array<int32_t, 2> modes;  // x, y
    float x, y;
    std::array<float, 4> heads;
    bool accepted;
    int32_t J, I;
    float ex, ey;
  };
  const float wet = 25.0f;
  // A second chance needs the found cell to hold the no-flow head; a dry one is rejected outright.
  // The first neighbour whose head is neither 0 nor the no-flow value is chosen, and only then
  // tested for being dry. With heads no-flow, 0, wet, wet the search passes (2, 1) and takes (3,
  // 2): x moves to the low side of column 3, 0.999 * 30 + 0.001 * 60 = 30.03, while y stays at
  // about 14.985 in row 2.
  const Face kCases[] = {
      {"found cell inactive, row neighbour taken", {2, 2}, 30.0f, 15.0f, {kHnoflo, wet, wet, wet}, true, 2, 1, near_high(10, 30), near_low(15, 20)},
      {"a head of exactly 0 is passed over", {2, 2}, 30.0f, 15.0f, {kHnoflo, 0.0f, wet, wet}, true, 3, 2, near_low(30, 60), near_high(0, 15)},
      {"diagonal neighbour", {2, 2}, 30.0f, 15.0f, {kHnoflo, 0.0f, kHnoflo, wet}, true, 3, 1, near_low(30, 60), near_low(15, 20)},
      {"none qualifies", {2, 2}, 30.0f, 15.0f, {kHnoflo, kHnoflo, 0.0f, kHnoflo}, false, 0, 0, 0, 0},
      {"a dry cell reached first is taken and rejected", {2, 2}, 30.0f, 15.0f, {kHnoflo, kHdry, wet, wet}, false, 0, 0, 0, 0},
      {"the found cell itself dry", {2, 2}, 30.0f, 15.0f, {kHdry, wet, wet, wet}, false, 0, 0, 0, 0},
      {"only x on a face: no row neighbour", {2, 2}, 30.0f, 10.0f, {kHnoflo, wet, wet, wet}, true, 3, 2, near_low(30, 60), 10.0f},
      {"only y on a face: no column neighbour", {2, 2}, 20.0f, 15.0f, {kHnoflo, wet, wet, wet}, true, 2, 1, 20.0f, near_low(15, 20)},
      {"x given with its column: no second chance", {1, 2}, 30.0f, 15.0f, {kHnoflo, wet, wet, wet}, true, 2, 1, near_high(10, 30), near_low(15, 20)},
      {"both given with their cells", {1, 1}, 30.0f, 15.0f, {kHnoflo, wet, wet, wet}, false, 0, 0, 0, 0},
      {"off the faces", {2, 2}, 29.0f, 14.0f, {kHnoflo, wet, wet, wet}, false, 0, 0, 0, 0},
  };
  for (const Face& c : kCases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, because the four heads below are overwritten.
    particlerig::Rig rig;
    rig.head(2, 2, 1) = c.heads[0];
    rig.head(2, 1, 1) = c.heads[1];
    rig.head(3, 2, 1) = c.heads[2];
    rig.head(3, 1, 1) = c.heads[3];
    Location loc{2, 2, 1, c.x, c.y, 0.5f, {c.modes[0], c.modes[1], 0}, 0};
    ASSERT_EQ(getijk(loc, rig.g, rig.f.HEAD, kHnoflo), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(loc.J, c.J);
    EXPECT_EQ(loc.I, c.I);
    EXPECT_EQ(loc.x, c.ex);
    EXPECT_EQ(loc.y, c.ey);
  }
}

// On the last column's right face there is no neighbour beyond: the search result stands.
TEST(Getijk, OuterFaceHasNoNeighbour) {
  particlerig::Rig rig;
  rig.head(3, 2, 1) = kHnoflo;
  // x = 60 is a face, but there is no column 4 to try, and y = 10 lies inside row 2, so the
  // inactive cell (3, 2) is the only candidate.
  Location loc{0, 0, 1, 60.0f, 10.0f, 0.5f, {2, 2, 0}, 0};
  EXPECT_FALSE(getijk(loc, rig.g, rig.f.HEAD, kHnoflo));
}

}  // namespace
