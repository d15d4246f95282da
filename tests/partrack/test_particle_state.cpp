// The particle work file: a start record is six little-endian 4-byte items at (n-1)*24, and the
// file and the arrays hold just the particles created.
#include <gtest/gtest.h>

#include "partrack/tracking/particle_state.h"
#include "tests/partrack/particle_rig.h"

namespace {

using namespace partrack;

TEST(ParticleState, StartRecordLayout) {
  particlerig::Rig rig;
  ASSERT_TRUE(rig.units.open(30, (rig.tmp / "work").string(), common::OpenStatus::New, common::Form::Direct,
                             kStartRecordBytes, common::Caching::Paged));
  // Record 2 is written while the file is still empty, so it has to land at offset 24 and leave
  // room for record 1, which fills the first 24 bytes afterwards.
  write_start_record(rig.io, 30, 2, StartRecord{1.5f, -2.0f, 0.25f, -2, 1.0e30f, 7});
  write_start_record(rig.io, 30, 1, StartRecord{0.0f, 0.0f, 0.0f, 123456789, 0.0f, -1});
  const StartRecord r = read_start_record(rig.io, 30, 2, 97);
  EXPECT_EQ(r.X0, 1.5f);
  EXPECT_EQ(r.Y0, -2.0f);
  EXPECT_EQ(r.ZL0, 0.25f);
  EXPECT_EQ(r.code, -2);
  EXPECT_EQ(r.TR, 1.0e30f);
  EXPECT_EQ(r.step, 7);
  // The check below reads the file by its path, not through the unit, so the unit is closed first.
  rig.units.close(30);
  // The expected 48 bytes stand in particle order, not in the order written, and comparing the
  // whole file also rules out padding or trailing bytes.
  testsupport::ByteWriter w;
  w.f32(0.0f).f32(0.0f).f32(0.0f).i32(123456789).f32(0.0f).i32(-1);
  w.f32(1.5f).f32(-2.0f).f32(0.25f).i32(-2).f32(1.0e30f).i32(7);
  const std::string bytes = testsupport::read_file(rig.tmp / "work");
  EXPECT_EQ(bytes, std::string(w.bytes().begin(), w.bytes().end()));
}

TEST(ParticleState, GrowsWithTheParticlesCreated) {
  particlerig::Rig rig;
  // The maximum is a limit, not a size to allocate: three particles must leave the capacity below
  // 100.
  rig.ps.maximum = 5'000'000;
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(rig.ps.add(1, 1, 1, 0, 0, 0), n);
    write_start_record(rig.io, kWorkFileUnit, n, StartRecord{});
  }
  EXPECT_EQ(rig.ps.count(), 3);
  EXPECT_LT(rig.ps.X.capacity(), 100u);
  // add() returns numbers from 1 while the arrays count from 0, so T[2] belongs to particle 3.
  EXPECT_EQ(rig.ps.T[2], kNotReleased);
  EXPECT_EQ(rig.units.at(kWorkFileUnit).size_bytes(), 3 * kStartRecordBytes);
  rig.ps.clear();
  EXPECT_EQ(rig.ps.count(), 0);
  EXPECT_EQ(rig.ps.maximum, 5'000'000);
}

}  // namespace
