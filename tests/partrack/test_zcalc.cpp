// Elevation from local z (zcalc) and the saturated top of a cell by layer type.
#include <gtest/gtest.h>

#include "partrack/tracking/zcalc.h"
#include "tests/partrack/tracking_fixture.h"

namespace {

using partrack::saturated_top;
using partrack::zcalc;
using trackfix::Fixture;

// Codes 2 and 3 are checked with the head below the top, but only code 2 with it above, where the
// top caps it; 0 and -1 ignore the head.
TEST(SaturatedTop, ByLayerType) {
  struct Case {
    int32_t laycon;
    float head, top, want;
  };
  const Case kCases[] = {
      {1, 12.0f, 10.0f, 12.0f},  // the head, even above the top
      {1, 8.0f, 10.0f, 8.0f},    {2, 12.0f, 10.0f, 10.0f}, {2, 8.0f, 10.0f, 8.0f},
      {3, 8.0f, 10.0f, 8.0f},    {0, 8.0f, 10.0f, 10.0f},  {-1, 8.0f, 10.0f, 10.0f},
  };
  for (const Case& c : kCases) EXPECT_EQ(saturated_top(c.head, c.laycon, c.top), c.want) << c.laycon << " " << c.head;
}

TEST(Zcalc, LinearInTheCellAndThroughTheBedBelow) {
  // Layer 1 from 10 to 6, a bed from 6 to 5, layer 2 from 5 to 0.
  trackfix::Shape s;
  s.layer_dz = {4.0f, 5.0f};
  s.bed_dz = {1.0f, 0.0f};
  Fixture fx(s);
  // Set after construction because the fixture fills LAYCON with 0, which would make the head
  // column of the cases irrelevant.
  fx.g.LAYCON = {1, 2};
  struct Case {
    float zl;
    int32_t k;
    float head, want;
  };
  // In layer 1, local z 0.5 with head 8 gives 6 + 0.5 * (8 - 6) = 7; -0.5 lies halfway down the
  // bed, 6 - 0.5 * 1 = 5.5. In layer 2 a head of 7 is capped at the top, 5.
  const Case kCases[] = {
      {0.0f, 1, 9.0f, 6.0f},   {1.0f, 1, 9.0f, 9.0f},  {1.0f, 1, 12.0f, 12.0f},  {0.5f, 1, 8.0f, 7.0f},
      {-1.0f, 1, 9.0f, 5.0f},  {-0.5f, 1, 9.0f, 5.5f}, {1.0f, 2, 7.0f, 5.0f},    {1.0f, 2, 4.0f, 4.0f},
      {0.25f, 2, 4.0f, 1.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.zl << " " << c.k << " " << c.head);
    EXPECT_FLOAT_EQ(zcalc(c.zl, 1, 1, c.k, c.head, fx.g, fx.units, Fixture::kListing), c.want);
  }
}

TEST(Zcalc, NegativeLocalZInTheBottomLayerEndsTheRun) {
  trackfix::Shape s;
  s.layer_dz = {1.0f, 1.0f};
  Fixture fx(s);
  // Stays 0 if nothing is thrown, so the check below fails.
  int code = 0;
  try {
    zcalc(-0.1f, 1, 1, 2, 1.0f, fx.g, fx.units, Fixture::kListing);
  } catch (const common::RunStopped& e) {
    code = e.exit_code;
  }
  EXPECT_NE(code, 0);
  // Closed before reading so that buffered text reaches the file.
  fx.units.close(Fixture::kListing);
  EXPECT_EQ(testsupport::read_file(fx.listing_path), " RUN STOPPED. INCONSISTENT CONFINING BED LOCATION\n");
}

}  // namespace
