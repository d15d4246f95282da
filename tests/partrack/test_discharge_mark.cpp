// The discharge mark: marking once, the code and zone of marked and unmarked codes (the extreme
// integers included), and an internal source or sink added to a cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "partrack/model/discharge_mark.h"
#include "partrack/model/mark_zones.h"

namespace {

using namespace partrack;

TEST(DischargeMark, CodesZonesAndMarks) {
  struct Case {
    int32_t code;
    bool marked;
    int32_t unmarked_code, zone;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  const Case kCases[] = {
      {0, false, 0, 0},         {1, false, 1, 1},         {-1, false, -1, 1},     {999, false, 999, 999},
      {-999, false, -999, 999}, {1000, true, 1, 1},       {-1000, true, -1, 1},   {7000, true, 7, 7},
      {-7000, true, -7, 7},     {1999, true, 1, 1},       {-1999, true, -1, 1},
      {kMax, true, kMax / 1000, kMax / 1000},             {kMin, true, kMin / 1000, -(kMin / 1000)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(discharge_marked(c.code), c.marked);
    EXPECT_EQ(unmarked(c.code), c.unmarked_code);
    EXPECT_EQ(zone_of(c.code), c.zone);
  }
}

TEST(DischargeMark, MarksOnceAndOnlySinks) {
  for (int32_t code : {7, -3, 0, 999, -999}) {
    int32_t m = code;
    mark_discharge(m);
    EXPECT_EQ(m, code * 1000);
    mark_discharge(m);
    EXPECT_EQ(m, code * 1000) << "a second mark leaves the code";
  }
  CellFlowSet f;
  f.resize(2, 1, 1);
  f.IBOUND = {5, -2};
  add_internal_flow(f, 0, 3.0f);  // a source: added, not marked
  add_internal_flow(f, 1, -4.0f);
  add_internal_flow(f, 1, -1.0f);  // a second sink: added, marked once
  EXPECT_EQ(f.IBOUND, (std::vector<int32_t>{5, -2000}));
  EXPECT_EQ(f.QSS, (std::vector<float>{3.0f, -5.0f}));
}

// Zone marks: the step's codes times the zones, a marked cell keeping its mark and an inactive
// cell 0; a product beyond the 4-byte range is held at the largest code of its sign instead of
// wrapping around.
TEST(DischargeMark, ZoneMarksOfAStep) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<int32_t> step = {1, -1, 0, 1000, -1000, 1000, -1000};
  const std::vector<int32_t> zone = {3, 2, 5, 4, 2, 3'000'000, 3'000'000};
  std::vector<int32_t> marked;
  mark_zones(step, zone, marked);
  EXPECT_EQ(marked, (std::vector<int32_t>{3, -2, 0, 4000, -2000, kMax, -kMax}));
  EXPECT_EQ(zone_of(marked[3]), 4);
  EXPECT_EQ(zone_of(marked[4]), 2);
  EXPECT_TRUE(discharge_marked(marked[5]));
}

}  // namespace
