// The master work array layout: the fixed length, the particle maximum and every message.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/run/space.h"
#include "tests/support/flow_rig.h"

namespace {

// Runs the sizing on two small texts and keeps the layout, the console and the listing at hand for
// the checks. The rig must stay declared before s, because members are built in declaration order
// and s is initialised from rig.io.
struct SpaceRun {
  testsupport::FlowRig rig;
  partrack::Session s;
  partrack::WorkLayout w;

  // The registry is pointed at units 10 and 11 by hand, in place of reading a name file, so the
  // unit numbers here must match those of the two open_text calls.
  SpaceRun(const std::string& dis, const std::string& main) : s{rig.io, {}, {}, {}, {}} {
    rig.open_text(10, "model.dis", dis);
    rig.open_text(11, "main.dat", main);
    s.registry.slot_unit[0] = 10;
    s.registry.main_unit = 11;
  }
  void run(int64_t lena) { partrack::space(s, lena, 500'000, w); }
  // Clamping n to the number of lines returns a short listing whole; without it the start iterator
  // would lie before begin().
  std::vector<std::string> tail(size_t n) {
    const auto lines = rig.listing_lines();
    return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
  }
};

TEST(Space, FixedLengthOfTheLayout) {
  // With one of each and NCBD = 0 the formula below gives 12 + 1 + 1 + 1*(1+1+0) + 2*3 + 4 = 26.
  EXPECT_EQ(partrack::fixed_length(1, 1, 1, 0, 1), 26);
  // 12*NCELL + NROW*NLAY + NCOL*NLAY + NROW*NCOL*(1+NLAY+NCBD) + 2*(NCOL+NROW+NLAY) + 4*NPER
  EXPECT_EQ(partrack::fixed_length(5, 4, 3, 1, 2), 12 * 60 + 12 + 15 + 20 * 5 + 2 * 12 + 8);
}

TEST(Space, OneCellGridHoldsTheDefaultParticleLimit) {
  SpaceRun r("1 1 1 1 4 2\n0\n", "0 1e30 -1e30\n");
  // The room would do for (50000000 - 26) / 9 = 5555552 particles, so the limit of 500000 that
  // run() passes decides.
  r.run(50'000'000);
  EXPECT_EQ(r.w.fixed_length, 26);
  EXPECT_EQ(r.w.max_particles, 500'000);
  EXPECT_EQ(r.w.words_used, 26 + 9 * 500'000);
  // Every array follows the one before it; the particle arrays follow the fixed ones.
  EXPECT_EQ(r.w.first[0], 1);
  // Positions count from 1, so a second start of 3 means that the first array takes two words
  // here.
  EXPECT_EQ(r.w.first[1], 3);
  // Entry 23 is the first particle array, right after the 26 fixed words; entry 31 is the ninth
  // and starts eight arrays of 500000 later.
  EXPECT_EQ(r.w.first[23], 27);
  EXPECT_EQ(r.w.first[31], 27 + 8 * 500'000);
  EXPECT_EQ(r.rig.con.out(), " THE MAXIMUM NUMBER OF PARTICLES FOR THIS RUN IS   500000\n");
  EXPECT_EQ(r.tail(2), (std::vector<std::string>{" MAXIMUM NUMBER OF PARTICLES IS   500000",
                                                 " 4500026 ELEMENTS OUT OF 50000000 USED IN THE \"A\" ARRAY"}));
}

TEST(Space, SmallerRoomOrLimitGivesTheSmallerNumber) {
  struct Case {
    const char* main;
    int64_t lena;
    int32_t expected;
  };
  // Room for (1000 - 26) / 9 = 108 whole particles caps the default limit and the requested 120,
  // while a request of 50 fits and is kept. A negative request falls back to the default limit.
  const Case cases[] = {{"0 1e30 -1e30\n", 1000, (1000 - 26) / 9},
                        {"0 1e30 -1e30 120\n", 1000, 108},
                        {"0 1e30 -1e30 50\n", 1000, 50},
                        {"0 1e30 -1e30 -3\n", 50'000'000, 500'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    SpaceRun r("1 1 1 1 4 2\n0\n", c.main);
    r.run(c.lena);
    EXPECT_EQ(r.w.max_particles, c.expected);
  }
  SpaceRun batch("1 1 1 1 4 2\n0\n", "0 1e30 -1e30\n");
  // The batch flag keeps the particle line off the console even though the sizing succeeds.
  batch.s.registry.batch = 1;
  batch.run(1000);
  EXPECT_EQ(batch.rig.con.out(), "");
}

TEST(Space, NoRoomForOneParticleStops) {
  const std::vector<std::string> lines = {" THE MAXIMUM SIZE OF THE MASTER ARRAY MUST BE INCREASED.",
                                          " REDIMENSION THE MASTER ARRAY:  A(LENA)",
                                          " WITH   LENA =      26 + 9 X (NUMBER OF PARTICLES)"};
  {
    SpaceRun r("1 1 1 1 4 2\n0\n", "0 1e30 -1e30\n");
    // One particle needs 26 + 9 = 35 words, so 34 is the largest size that must still stop.
    r.rig.expect_stop([&] { r.run(34); }, lines);
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    EXPECT_EQ(r.rig.con.out(), out);
    EXPECT_EQ(r.tail(3), lines);
  }
  {
    SpaceRun r("1 1 1 1 4 2\n0\n", "0 1e30 -1e30\n");
    // The silent flag empties the console only; the same three lines must still reach the listing.
    r.s.registry.silent = 1;
    r.rig.expect_stop([&] { r.run(34); }, {});
    EXPECT_EQ(r.rig.con.out(), "");
    EXPECT_EQ(r.tail(3), lines);
  }
}

TEST(Space, MissingMainDataFileStops) {
  SpaceRun r("1 1 1 1 4 2\n0\n", "");
  r.s.registry.main_unit = 0;
  r.rig.expect_stop([&] { r.run(50'000'000); },
                    {" A MAIN DATA FILE MUST BE NAMED IN THE NAME FILE (TYPE \"MAIN\"). STOP."});
}

}  // namespace

namespace {

// The real program sizes the recorded steady model after reading its name file.
TEST(SpaceProgram, RecordedModelIsSizedAtStartUp) {
  GWT_REQUIRE_FLOWCASES();
  testsupport::TempDir d;
  std::filesystem::copy_file(testsupport::flowcases_dir() / "steady_well" / "steady_well.dis", d / "model.dis");
  // The fourth number, -1, is the particle request; being negative it selects the default of
  // 500000.
  testsupport::write_file(d / "main.dat", "0 1.0E+30 -1.0E+30 -1 1\n");
  testsupport::write_file(d / "model.nam", "LIST 97 run.lst\nDIS 10 model.dis\nMAIN 11 main.dat\n");
  const auto r = testsupport::run_program(testsupport::partrack_exe(), {"i"}, d.path(), "model.nam\n", 20);
  EXPECT_NE(r.out.find(" THE MAXIMUM NUMBER OF PARTICLES FOR THIS RUN IS   500000\n"), std::string::npos) << r.out;
  auto lines = testsupport::read_lines(d / "run.lst");
  // The run goes on with the discretization arrays and stops at the first question of the
  // dialogue, which this typed input does not answer; the sizing lines come just before the arrays.
  const auto arrays = std::find(lines.begin(), lines.end(), "                               DELR");
  // Must come before the erase below, which would otherwise step back from end() and cut unrelated
  // lines.
  ASSERT_NE(arrays, lines.end());
  // The three lines ahead of the DELR title go too, which leaves the sizing lines as the last
  // ones.
  lines.erase(arrays - 3, lines.end());
  ASSERT_GE(lines.size(), 3u);
  // 12*1875 + 75 + 75 + 625*4 + 2*53 + 4 = 25260 fixed words, then nine arrays of 500000.
  const std::vector<std::string> tail(lines.end() - 3, lines.end());
  // The total is 25260 + 9*500000 = 4525260 words.
  EXPECT_EQ(tail, (std::vector<std::string>{"  IRCHTP=  1      IEVTTP=  0", " MAXIMUM NUMBER OF PARTICLES IS   500000",
                                            " 4525260 ELEMENTS OUT OF 50000000 USED IN THE \"A\" ARRAY"}));
}

}  // namespace
