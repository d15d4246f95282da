// Pathline points grouped by particle when a run wrote them time step after time step: the same
// order (particles ascending, each particle's points in file order) whether the points fit the
// grouping buffer at once or take several passes, and a particle larger than the buffer passes
// through on its own.
#include <gtest/gtest.h>

#include "common/console.h"
#include "gwview/model.h"
#include "gwview/records.h"
#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;

TEST(GwviewGrouping, SameOrderWithAnyBufferSize) {
  GWT_REQUIRE_FLOWCASES();
  TempDir d;
  tracks::TrackRecipe recipe;
  recipe.particles = 11;
  recipe.steps = 4;
  recipe.min_points = 60;
  const TrackFiles run = make_tracks(d.path(), "transient", partrack::kFormBinary, recipe);
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  gwview::ViewModel m;
  gwview::load_model(io, run.dis.string(), "", m);
  gwview::RecordStore f(io, m, run.pathline.string(), partrack::OutputKind::None);
  ASSERT_FALSE(f.summary().grouped);
  // The expected order: a stable sort of the file's records by particle.
  std::vector<partrack::PathlineRecord> all;
  f.each([&](const partrack::PathlineRecord& r) { all.push_back(r); });
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.ip < b.ip; });
  for (size_t buffer : {size_t{1} << 18, size_t{150}, size_t{10}}) {
    SCOPED_TRACE(buffer);
    f.set_group_points(buffer);
    std::vector<partrack::PathlineRecord> got;
    int starts = 0, ends = 0;
    f.each_path(
        [&](const partrack::PathlineRecord& r, bool first) {
          starts += first;
          got.push_back(r);
        },
        [&](const partrack::PathlineRecord& last) {
          ++ends;
          EXPECT_EQ(last.ip, got.back().ip);
        });
    EXPECT_EQ(starts, 11);
    EXPECT_EQ(ends, 11);
    ASSERT_EQ(got.size(), all.size());
    for (size_t k = 0; k < all.size(); ++k) {
      EXPECT_EQ(got[k].ip, all[k].ip) << k;
      EXPECT_EQ(got[k].t, all[k].t) << k;
    }
  }
}

}  // namespace
