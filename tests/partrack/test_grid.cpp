// Grid geometry: face coordinates from the widths, node numbers to cells, and the reversal of
// the face flows for backward tracking.
#include <gtest/gtest.h>

#include <numeric>

#include "partrack/model/edges.h"
#include "partrack/model/nd2ijk.h"
#include "partrack/tracking/flipq.h"

namespace {

using namespace partrack;

TEST(Edges, FromTheWidths) {
  GridModel g;
  g.DELR = {10.0f, 20.0f, 5.0f};
  g.DELC = {1.0f, 2.0f, 4.0f, 8.0f};
  edges(g);
  // Each entry is the far face of its column, a running sum of 10, 20 and 5; the face at x = 0 is
  // not stored.
  EXPECT_EQ(g.XEDGE, (std::vector<float>{10.0f, 30.0f, 35.0f}));
  // y = 0 on the outer face of the last row and grows toward row 1.
  EXPECT_EQ(g.YEDGE, (std::vector<float>{15.0f, 14.0f, 12.0f, 8.0f}));
}

TEST(Nd2ijk, CornersAndInterior) {
  struct Case {
    int32_t node, i, j, k;
  };
  // Unequal row and column counts make swapped arguments show. Columns run fastest, then rows,
  // then layers: node 33 is 20 + 5 * 2 + 3, so layer 2, row 3, column 3.
  const int32_t nrow = 4, ncol = 5;
  const Case cases[] = {{1, 1, 1, 1}, {5, 1, 5, 1}, {6, 2, 1, 1}, {20, 4, 5, 1}, {21, 1, 1, 2}, {3 * 20, 4, 5, 3},
                        {20 + 5 * 2 + 3, 3, 3, 2}};
  for (const Case& c : cases) {
    int32_t i = 0, j = 0, k = 0;
    nd2ijk(c.node, nrow, ncol, i, j, k);
    EXPECT_EQ(i, c.i) << c.node;
    EXPECT_EQ(j, c.j) << c.node;
    EXPECT_EQ(k, c.k) << c.node;
    GridModel g;
    g.NCOL = ncol;
    g.NROW = nrow;
    g.NLAY = 3;
    // node takes the column first, whereas nd2ijk returns the row first.
    EXPECT_EQ(g.node(j, i, k), c.node);
  }
}

TEST(Flipq, ReversesEveryFaceFlowOverItsFullExtent) {
  CellFlowSet f;
  f.resize(3, 2, 2);
  std::iota(f.QX.begin(), f.QX.end(), 1.0f);
  std::iota(f.QY.begin(), f.QY.end(), 100.0f);
  // Starting at -50 keeps these flows negative, so both signs are reversed.
  std::iota(f.QZ.begin(), f.QZ.end(), -50.0f);
  f.QSS.assign(f.QSS.size(), 2.0f);
  f.QSTO.assign(f.QSTO.size(), 3.0f);
  const CellFlowSet before = f;
  flipq(f);
  // Each array has one more face than cells along its own direction; fixing the sizes first makes
  // the loops below cover the outer faces.
  ASSERT_EQ(f.QX.size(), 4u * 2 * 2);
  ASSERT_EQ(f.QY.size(), 3u * 3 * 2);
  ASSERT_EQ(f.QZ.size(), 3u * 2 * 3);
  for (size_t n = 0; n < f.QX.size(); ++n) EXPECT_EQ(f.QX[n], -before.QX[n]);
  for (size_t n = 0; n < f.QY.size(); ++n) EXPECT_EQ(f.QY[n], -before.QY[n]);
  for (size_t n = 0; n < f.QZ.size(); ++n) EXPECT_EQ(f.QZ[n], -before.QZ[n]);
  EXPECT_EQ(f.QSS, before.QSS);
  EXPECT_EQ(f.QSTO, before.QSTO);
  flipq(f);
  EXPECT_EQ(f.QX, before.QX);
}

}  // namespace
