// The impossible positions that end a tracking run: each message in the listing file and the
// non-zero exit code.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/fortran_format.h"
#include "tests/partrack/tracking_fixture.h"

namespace {

using partrack::TrackedParticle;
using trackfix::Fixture;
using trackfix::Shape;

// Builds an expected value line by appending each value in order through put_free, without a line
// end. A value that is neither Int nor Real adds nothing.
std::string free_values(std::initializer_list<fortran::Value> values) {
  std::string s;
  for (const fortran::Value& v : values) {
    if (v.kind == fortran::Value::Kind::Int) fortran::put_free(s, v.i);
    if (v.kind == fortran::Value::Kind::Real) fortran::put_free(s, static_cast<float>(v.r));
  }
  return s;
}

// Two layers, each 1 thick, with layer 1 on top: layer 2 spans elevations 0 to 1 and the bottom of
// layer 1 lies at 1, which the thickness messages print as 0.0 and 1.0.
Shape two_layers() {
  Shape s;
  s.layer_dz = {1.0f, 1.0f};
  return s;
}

TEST(FlolinFatal, EachMessageEndsTheRun) {
  struct Case {
    const char* what;
    Shape shape;
    std::function<void(Fixture&)> setup;
    int32_t k;
    float zl;
    // Called after tracking with the particle as the run left it, so a message can print the final
    // local z.
    std::function<std::string(const TrackedParticle&)> listing;
  };
  const Case kCases[] = {
      {"(1) negative local z in the bottom layer", two_layers(), [](Fixture&) {}, 2, -0.5f,
       [](const TrackedParticle& p) {
         return "  RUN STOPPED. INCONSISTENT CONFINING BED LOCATION (1)\n" + free_values({7, p.ZL, 3}) + "\n";
       }},
      {"(2) in a bed that does not exist, steady flow", two_layers(), [](Fixture&) {}, 1, -0.5f,
       [](const TrackedParticle& p) {
         return "  RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(2)\n"
                " PARTICLE,  LOCAL Z,  TIME STEP,  ROW  COLUMN  LAYER\n" +
                free_values({7, p.ZL, 3, 1, 1, 1}) + "\n";
       }},
      {"(2) a bed number beyond the beds of the grid", two_layers(), [](Fixture& f) { f.g.CBINDEX[0] = 4; }, 1,
       -0.5f,
       [](const TrackedParticle& p) {
         return "  RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(2)\n"
                " PARTICLE,  LOCAL Z,  TIME STEP,  ROW  COLUMN  LAYER\n" +
                free_values({7, p.ZL, 3, 1, 1, 1}) + "\n";
       }},
      {"(3) down into a bed below the bottom layer", Shape{},
       [](Fixture& f) {
         // Bed 1 is counted in NCBD and given a porosity entry after the single layer's, so the
         // bed itself is valid and only a layer beneath it is absent.
         f.g.CBINDEX[0] = 1;
         f.g.NCBD = 1;
         f.g.POROSITY.resize(2, 1.0f);
         f.qz(1, 1, 1) = f.qz(1, 1, 2) = -1.0f;
       },
       1, 0.5f,
       [](const TrackedParticle&) {
         return "  RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(3)\n" + free_values({7, 0.0f, 3}) + "\n";
       }},
      {"(3) down into a bed whose number the grid does not have", two_layers(),
       [](Fixture& f) {
         // Negative flow on both z faces carries the particle from local z 0.5 down to 0, where
         // bed number 9 is looked up; that is why the expected z is 0.0.
         f.g.CBINDEX[0] = 9;
         f.qz(1, 1, 1) = f.qz(1, 1, 2) = -1.0f;
       },
       1, 0.5f,
       [](const TrackedParticle&) {
         return "  RUN STOPPED. INCONSISTENT CONFINING BED LOCATION.(3)\n" + free_values({7, 0.0f, 3}) + "\n";
       }},
      {"negative saturated thickness", two_layers(), [](Fixture& f) { f.g.TOPELEV[1] = -0.5f; }, 2, 0.5f,
       [](const TrackedParticle&) {
         return " RUN STOPPED because cell thickness is negative.\n" + free_values({2, 1, 1, -0.5f, 0.0f}) + "\n";
       }},
      {"head below the bottom of a LAYCON 1 layer", two_layers(),
       [](Fixture& f) {
         // With LAYCON 1 the head replaces the layer top: 0.25 minus the bottom at 1.0 gives a
         // thickness of -0.75.
         f.g.LAYCON[0] = 1;
         f.head(1, 1, 1) = 0.25f;
       },
       1, 0.5f,
       [](const TrackedParticle&) {
         return " RUN STOPPED because cell thickness is negative.\n" + free_values({1, 1, 1, 0.25f, 1.0f}) + "\n";
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fixture fx(c.shape);
    fx.ctx.step = 3;
    c.setup(fx);
    TrackedParticle p = fx.particle(1, 1, c.k, 0.5f, 0.5f, c.zl);
    const int32_t code = fx.track_fatal(p, 1.0e30f);
    EXPECT_NE(code, 0);
    EXPECT_EQ(fx.listing, c.listing(p));
  }
}

TEST(FlolinFatal, MissingListingUnitStillEndsTheRun) {
  Fixture fx(two_layers());
  fx.ctx.listing_unit = 55;  // not open
  TrackedParticle p = fx.particle(1, 1, 2, 0.5f, 0.5f, -0.5f);
  // The position is that of case (1), so the stop is already due; being unable to write its
  // message must not replace or swallow RunStopped.
  EXPECT_THROW(fx.track(p, 1.0f), common::RunStopped);
}

}  // namespace
