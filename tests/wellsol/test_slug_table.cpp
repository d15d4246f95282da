// SlugResponseTable and its generator: the published values held exactly, the shape of the data,
// agreement of the generator with high-precision values, and bit-for-bit regeneration.
#include "wellsol/slug_response_table.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using wellsol::kSlugColumns;
using wellsol::kSlugRows;
using wellsol::kSlugSlabs;
using wellsol::SlugResponseTable;

constexpr double kSlabP[kSlugSlabs] = {0.2, 0.4, 0.6, 0.8, 0.9, 1.0};

double entry(int slab, int m, int column) { return SlugResponseTable[slab - 1][m][column - 1]; }

std::string generator() { return (testsupport::binary_dir() / "tools" / "gen_slug_table").string(); }

testsupport::RunResult run_generator(const std::vector<std::string>& args) {
  testsupport::TempDir dir;
  return testsupport::run_program(generator(), args, dir.path(), {}, 120);
}

std::vector<double> parse_numbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    double v = 0.0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == word.data() + word.size()) << word;
    out.push_back(v);
  }
  return out;
}

TEST(SlugResponseTable, HoldsEveryPublishedValueExactly) {
  struct Row {
    int slab, m;
    double v[6];  // columns 1, 21, 41, 61, 81, 101
  };
  const Row rows[] = {
      {1, 0, {0.19992, 0.19901, 0.19278, 0.15458, 0.02980, 0.00004}},
      {1, 4, {0.19944, 0.19681, 0.18262, 0.11972, 0.00869, 0.00002}},
      {1, 8, {0.17845, 0.13969, 0.07015, 0.01286, 0.00022, 0.00000}},
      {3, 0, {0.59970, 0.59808, 0.58474, 0.48362, 0.09863, 0.00017}},
      {3, 8, {0.57711, 0.52702, 0.37653, 0.10134, 0.00218, 0.00002}},
      {6, 0, {0.99962, 0.99741, 0.97826, 0.82396, 0.18994, 0.00280}},
      {6, 4, {0.99904, 0.99407, 0.95700, 0.70784, 0.08368, 0.00263}},
      {6, 8, {0.97677, 0.92375, 0.74585, 0.31156, 0.03055, 0.00248}},
  };
  for (const Row& r : rows)
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(testing::Message() << "slab " << r.slab << " row " << r.m << " column " << 1 + 20 * k);
      EXPECT_EQ(entry(r.slab, r.m, 1 + 20 * k), r.v[k]);
    }
  // The first value of the alpha = 1E-1 row of every slab.
  const double first[kSlugSlabs] = {0.17845, 0.37767, 0.57711, 0.77695, 0.87696, 0.97677};
  for (int s = 1; s <= kSlugSlabs; ++s) EXPECT_EQ(entry(s, 8, 1), first[s - 1]) << "slab " << s;
}

// Every row starts just below its P, falls with time towards 0, and rises from slab to slab. The
// published nodes carry 5-decimal values within 1e-4 of the computed ones, hence the tolerance.
TEST(SlugResponseTable, RowsFallWithTimeAndRiseWithP) {
  const double tol = 1e-4;
  for (int s = 1; s <= kSlugSlabs; ++s)
    for (int m = 0; m < kSlugRows; ++m) {
      SCOPED_TRACE(testing::Message() << "slab " << s << " row " << m);
      EXPECT_GT(entry(s, m, 1), kSlabP[s - 1] - 0.025);
      EXPECT_LT(entry(s, m, kSlugColumns), 0.003);
      for (int j = 1; j <= kSlugColumns; ++j) {
        EXPECT_GE(entry(s, m, j), 0.0);
        EXPECT_LE(entry(s, m, j), kSlabP[s - 1]);
        if (j > 1) {
          EXPECT_LE(entry(s, m, j), entry(s, m, j - 1) + tol) << "column " << j;
        }
        if (s > 1) {
          EXPECT_GE(entry(s, m, j), entry(s - 1, m, j) - tol) << "column " << j;
        }
      }
    }
}

// Entries against the Laplace-domain response inverted with mpmath (Talbot's method, 30 digits;
// the pressurisation time solved with mpmath.findroot on the same inversion):
//   P = 0.6,    alpha = 1E-5, beta = 1:  bp = 2.992568548183524640966454,  entry 0.3998174099497048898446913
//   P = 0.9999, alpha = 1E-7, beta = 10: bp = 2511.902338111802855079573,  entry 0.1341637580980763162380382
TEST(SlugResponseTable, MatchesHighPrecisionEntries) {
  EXPECT_NEAR(entry(3, 4, 61), 0.3998174099497048898446913, 1e-14);
  EXPECT_NEAR(entry(6, 2, 81), 0.1341637580980763162380382, 1e-14);
}

// The instantaneous-slug response F(alpha, beta) and pressurisation times of the generator
// against the same 30-digit mpmath inversion of K0(√s)/(s·K0(√s) + 2α·√s·K1(√s)) at tau = β/α.
TEST(SlugTableGenerator, MatchesHighPrecisionResponse) {
  struct Case {
    const char* alpha;
    std::vector<std::string> betas;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"1e-9", {"1e-3", "1", "10"}, {0.9997075198475360838657348, 0.8240488084589113053773773, 0.1900286089538055092817035}},
      {"1e-5", {"0.01", "1"}, {0.9941676150756104075920154, 0.7079382895934981794342214}},
      {"1e-3", {"3.1622776601683795"}, {0.2463391283569694781480832}},
      {"1e-1", {"1e-3", "1", "100"}, {0.97687364382300584130472, 0.3116581753255030774447677, 0.002576970256732842763732345}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    std::vector<std::string> args = {"--response", c.alpha};
    args.insert(args.end(), c.betas.begin(), c.betas.end());
    const testsupport::RunResult r = run_generator(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<double> got = parse_numbers(r.out);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-14) << "beta " << c.betas[i];
  }
  const testsupport::RunResult r = run_generator({"--lift", "0.6", "1e-5"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NEAR(parse_numbers(r.out).at(0), 2.992568548183524640966454, 1e-13);
}

// A few rows regenerated (published values applied) equal the compiled table bit for bit.
TEST(SlugTableGenerator, ReproducesCommittedRows) {
  const std::vector<std::pair<int, int>> rows = {{1, 0}, {2, 8}, {3, 4}, {5, 8}, {6, 2}};
  std::vector<std::string> args = {"--rows"};
  for (const auto& [s, m] : rows) args.push_back(std::to_string(s) + ":" + std::to_string(m));
  const testsupport::RunResult r = run_generator(args);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream in(r.out);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) {
    const std::vector<double> v = parse_numbers(line);
    ASSERT_EQ(v.size(), 2u + kSlugColumns);
    const int s = static_cast<int>(v[0]), m = static_cast<int>(v[1]);
    ASSERT_LT(n, rows.size());
    EXPECT_EQ(s, rows[n].first);
    EXPECT_EQ(m, rows[n].second);
    for (int j = 1; j <= kSlugColumns; ++j)
      EXPECT_EQ(v[1 + j], entry(s, m, j)) << "slab " << s << " row " << m << " column " << j;
    ++n;
  }
  EXPECT_EQ(n, rows.size());
}

// The whole run (about a second) writes the committed source file again, byte for byte.
TEST(SlugTableGenerator, RegeneratesTheCommittedSource) {
  const testsupport::RunResult r = run_generator({});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string committed =
      testsupport::read_file(testsupport::source_dir() / "wellsol" / "slug_response_table.cpp");
  EXPECT_TRUE(r.out == committed) << "run build/tools/gen_slug_table > wellsol/slug_response_table.cpp";
}

TEST(SlugTableGenerator, RejectsBadArguments) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--rows", "7:0"}, {"--rows", "1:9"}, {"--response", "x", "1"}, {"--bogus"}}) {
    const testsupport::RunResult r = run_generator(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
