// flolin allocates nothing: every operator new of this test program is counted, and tracking
// calls through cells, a confining bed, time limits and pathline points must not add to the count.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/partrack/tracking_fixture.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
// These operators pair malloc with free on purpose; GCC's check cannot see that once it inlines
// them into code that uses new and delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class CountingSink final : public partrack::PathlineSink {
 public:
  void point(int32_t, float, float, float, float, float, int32_t, int32_t, int32_t, int32_t) override { ++points; }
  long points = 0;
};

TEST(FlolinAllocation, NoneDuringTracking) {
  trackfix::Shape s;
  s.ncol = 6;
  s.nrow = 3;
  s.layer_dz = {2.0f, 2.0f};
  s.bed_dz = {1.0f, 0.0f};
  trackfix::Fixture fx(s);
  fx.uniform_x(1.0f);
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 6; ++j) fx.qz(j, i, 2) = -1.0f;  // down through the bed
  CountingSink sink;
  fx.ctx.pathline = &sink;
  std::vector<partrack::TrackedParticle> ps;
  for (int32_t i = 1; i <= 3; ++i) ps.push_back(fx.particle(1, i, 1, 0.5f, 0.5f, 0.5f));
  const long before = allocations.load();
  for (float tmax : {0.7f, 2.5f, 4.0f, 1.0e30f})
    for (partrack::TrackedParticle& p : ps) fx.track(p, tmax, 2);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(sink.points, 20);
  EXPECT_EQ(ps[0].J, 6);
  EXPECT_EQ(ps[0].K, 2);  // went through the bed
}

}  // namespace
