// FWAirSLUG: table nodes, clamps, the early and late branches, the P slabs, the radii rule,
// interpolation between nodes, hostile arguments and the export from the shared library.
#include <dlfcn.h>

#include <cmath>
#include <limits>

#include "tests/support/test_support.h"
#include "wellsol/slug_response_table.h"
#include "wellsol/wellsol.h"

namespace {

using wellsol::SlugResponseTable;

double slug(double T, double t, double S, double dc, double dw, double P) {
  return FWAirSLUG(&T, &t, &S, &dc, &dw, &P);
}

// dc = dw = 2 gives rc = rs = 1, so alpha = S and beta = T·t.
double at(double alpha, double beta, double P) { return slug(beta, 1.0, alpha, 2.0, 2.0, P); }

double entry(int slab, int m, int column) { return SlugResponseTable[slab - 1][m][column - 1]; }
double node_beta(int column) { return std::pow(10.0, -3.0 + (column - 1) / 20.0); }
double node_alpha(int m) { return std::pow(10.0, m - 9); }

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(FWAirSLUG, NodeWithoutClampReturnsTheEntry) {
  // Decade columns, where log10(beta) is an integer, meet the node exactly.
  for (int column : {21, 41, 61, 81}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(at(1e-5, node_beta(column), 0.2), entry(1, 4, column));
    EXPECT_EQ(at(1e-3, node_beta(column), 0.4), entry(2, 6, column));
    EXPECT_EQ(at(1e-7, node_beta(column), 0.8), entry(4, 2, column));
    EXPECT_EQ(at(1e-2, node_beta(column), 0.9), entry(5, 7, column));
  }
}

TEST(FWAirSLUG, EveryInteriorNodeReturnsItsEntry) {
  const double slab_p[] = {0.2, 0.4, 0.6, 0.8, 0.9};
  for (int s = 1; s <= 5; ++s)
    for (int m = 1; m <= 7; ++m)
      for (int column = 2; column <= 100; ++column)
        ASSERT_NEAR(at(node_alpha(m), node_beta(column), slab_p[s - 1]), entry(s, m, column), 1e-14)
            << "slab " << s << " row " << m << " column " << column;
}

TEST(FWAirSLUG, AlphaClampsInterpolateFromTheLimits) {
  const double lo = 1.1e-9f, hi = 0.09999f;
  const double beta = node_beta(41);
  for (double P : {0.2, 0.6, 1.0}) {
    SCOPED_TRACE(P);
    EXPECT_EQ(at(1e-9, beta, P), at(lo, beta, P));
    EXPECT_EQ(at(1e-15, beta, P), at(lo, beta, P));
    EXPECT_EQ(at(0.0, beta, P), at(lo, beta, P));
    EXPECT_EQ(at(-1.0, beta, P), at(lo, beta, P));
    EXPECT_EQ(at(0.1, beta, P), at(hi, beta, P));
    EXPECT_EQ(at(50.0, beta, P), at(hi, beta, P));
    EXPECT_EQ(at(kInf, beta, P), at(hi, beta, P));
  }
  // alpha = 1.1E-9: rows 1E-9 (weight fv) and 1E-8; alpha = 0.09999: rows 1E-2 (weight fv) and 1E-1.
  const double fv_lo = -std::log10(lo) - 8.0, fv_hi = -std::log10(hi) - 1.0;
  EXPECT_NEAR(at(1e-9, beta, 0.2), fv_lo * entry(1, 0, 41) + (1 - fv_lo) * entry(1, 1, 41), 1e-15);
  EXPECT_NEAR(at(1e-1, beta, 0.2), fv_hi * entry(1, 7, 41) + (1 - fv_hi) * entry(1, 8, 41), 1e-15);
  EXPECT_GT(fv_lo, 0.95);
  EXPECT_LT(fv_hi, 1e-4);
}

TEST(FWAirSLUG, PAboveTheLastSlabIsClamped) {
  const double pmax = 0.9999f;
  const double wp = (pmax - 0.9) * 10.0;  // 0.999
  for (int column : {1, 21, 61, 101}) {
    SCOPED_TRACE(column);
    const double beta = column == 1 ? 0.0011 : node_beta(column);
    EXPECT_EQ(at(1e-5, beta, 1.0), at(1e-5, beta, pmax));
    EXPECT_EQ(at(1e-5, beta, 3.0), at(1e-5, beta, pmax));
  }
  EXPECT_NEAR(at(1e-5, 1.0, 1.0), (1 - wp) * entry(5, 4, 61) + wp * entry(6, 4, 61), 1e-15);
  EXPECT_NEAR(wp, 0.999, 1e-6);
}

TEST(FWAirSLUG, EarlyTimeReturnsClampedP) {
  const double pmax = 0.9999f;
  struct Case {
    double beta, P, expected;
  };
  const Case cases[] = {
      {0.0009, 0.5, 0.5}, {0.001, 0.5, 0.5},     // 0.001 in double is below the single-precision 0.001
      {0.0, 0.3, 0.3},    {-2.0, 0.7, 0.7},      // zero and negative times
      {1e-30, 1.0, pmax}, {0.001, 5.0, pmax},    // P clamped
      {0.0005, 0.0, 0.0}, {0.0005, 0.1, 0.1},
  };
  for (const Case& c : cases) EXPECT_EQ(at(1e-5, c.beta, c.P), c.expected) << c.beta << " " << c.P;
  // The single-precision 0.001 itself is inside the table: column 1, a hair towards column 2.
  const double b1 = 0.001f;
  EXPECT_NE(at(1e-5, b1, 0.2), 0.2);
  EXPECT_NEAR(at(1e-5, b1, 0.2), entry(1, 4, 1), 1e-9);
}

TEST(FWAirSLUG, LateTimeIsZeroFrom100) {
  for (double beta : {100.0, 100.5, 1e6, kInf}) EXPECT_EQ(at(1e-5, beta, 0.6), 0.0) << beta;
  // The last column is not 0; a beta just below 100 reads it and nothing past it.
  ASSERT_GT(entry(6, 4, 101), 0.002);
  const double below = std::nextafter(100.0, 0.0);
  EXPECT_NEAR(at(1e-5, below, 1.0), at(1e-5, 99.99999, 1.0), 1e-9);
  EXPECT_NEAR(at(1e-5, below, 0.9), entry(5, 4, 101), 1e-15);
  // The very last entry of the table, read from its last row and slab.
  EXPECT_NEAR(at(0.5, below, 1.0), at(0.5, 99.99999, 1.0), 1e-9);
}

TEST(FWAirSLUG, PSlabsAndTheZeroSlab) {
  const int column = 61;
  const double beta = node_beta(column);
  // P = 0.9 and P = 0.8 give their slabs exactly.
  EXPECT_EQ(at(1e-4, beta, 0.9), entry(5, 5, column));
  EXPECT_EQ(at(1e-4, beta, 0.8), entry(4, 5, column));
  struct Case {
    double P, expected;
  };
  const Case cases[] = {
      {0.0, 0.0},
      {0.1, 0.5 * entry(1, 5, column)},  // halfway to the P = 0 slab of zeros
      {0.05, 0.25 * entry(1, 5, column)},
      {0.3, 0.5 * (entry(1, 5, column) + entry(2, 5, column))},
      {0.5, 0.5 * (entry(2, 5, column) + entry(3, 5, column))},
      {0.7, 0.5 * (entry(3, 5, column) + entry(4, 5, column))},
      {0.85, 0.5 * (entry(4, 5, column) + entry(5, 5, column))},
      {0.95, 0.5 * (entry(5, 5, column) + entry(6, 5, column))},
  };
  for (const Case& c : cases) EXPECT_NEAR(at(1e-4, beta, c.P), c.expected, 1e-15) << c.P;
}

TEST(FWAirSLUG, RadiiRule) {
  struct Case {
    double dc, dw, T, t, S;    // arguments
    double alpha, beta;        // what they must amount to
  };
  const Case cases[] = {
      {2.0, 1.5, 0.3, 1.0, 1e-5, 1e-5 * 0.5625, 0.3},  // dw > rc: rs = dw/2 = 0.75
      {2.0, 0.5, 0.3, 1.0, 1e-5, 1e-5, 0.3},           // dw < rc: rs = rc = 1
      {2.0, 1.0, 0.3, 1.0, 1e-5, 1e-5 * 0.25, 0.3},    // dw equal to rc: rs = dw/2 = 0.5
      {4.0, 6.0, 2.0, 3.0, 1e-4, 1e-4 * 2.25, 1.5},    // rc = 2, rs = 3, beta = T·t/rc²
      {0.2, 0.2, 0.5, 0.02, 3e-6, 3e-6, 1.0},          // rc = rs = 0.1
  };
  for (const Case& c : cases)
    for (double P : {0.2, 0.75, 1.0}) {
      SCOPED_TRACE(testing::Message() << c.dc << " " << c.dw << " P " << P);
      EXPECT_NEAR(slug(c.T, c.t, c.S, c.dc, c.dw, P), at(c.alpha, c.beta, P), 1e-14);
    }
}

// Between nodes the value is the linear interpolation of the neighbours in log10 beta,
// log10 alpha and P.
TEST(FWAirSLUG, BetweenNodesInterpolatesTheNeighbours) {
  for (int column : {1, 30, 77, 100}) {
    const double mid = std::sqrt(node_beta(column) * node_beta(column + 1));
    EXPECT_NEAR(at(1e-6, mid, 0.4), 0.5 * (entry(2, 3, column) + entry(2, 3, column + 1)), 1e-13) << column;
  }
  for (int m : {1, 3, 7}) {
    const double mid = std::sqrt(node_alpha(m) * node_alpha(m + 1));
    EXPECT_NEAR(at(mid, 1.0, 0.6), 0.5 * (entry(3, m, 61) + entry(3, m + 1, 61)), 1e-13) << m;
  }
  // Anywhere inside, the value lies between the eight corners and between 0 and P.
  for (double beta = 0.00123; beta < 100.0; beta *= 1.37)
    for (double alpha = 1.3e-9; alpha < 0.09; alpha *= 3.7)
      for (double P : {0.05, 0.27, 0.5, 0.66, 0.83, 0.91, 0.97, 0.9999}) {
        const double h = at(alpha, beta, P);
        const double x = 20.0 * (std::log10(beta) + 3.0);
        const int j = static_cast<int>(x) + 1;
        const int k = static_cast<int>(-std::log10(alpha));
        const int slab = P >= 0.9 ? 5 : static_cast<int>(P / 0.2);
        double lo = 1.0, hi = 0.0;
        for (int s = slab; s <= slab + 1; ++s)
          for (int m = 8 - k; m <= 9 - k; ++m)
            for (int c = j; c <= j + 1; ++c) {
              const double e = s == 0 ? 0.0 : entry(s, m, c);
              lo = std::fmin(lo, e);
              hi = std::fmax(hi, e);
            }
        ASSERT_GE(h, lo - 1e-15) << beta << " " << alpha << " " << P;
        ASSERT_LE(h, hi + 1e-15) << beta << " " << alpha << " " << P;
        ASSERT_GE(h, 0.0);
        ASSERT_LE(h, P);
      }
}

TEST(FWAirSLUG, HostileArgumentsStayInsideTheTable) {
  // NaN anywhere that reaches the lookup gives NaN; nothing reads outside the table.
  EXPECT_TRUE(std::isnan(slug(kNaN, 1.0, 1e-5, 2.0, 2.0, 0.5)));
  EXPECT_TRUE(std::isnan(slug(1.0, 1.0, kNaN, 2.0, 2.0, 0.5)));
  EXPECT_TRUE(std::isnan(slug(1.0, 1.0, 1e-5, 2.0, 2.0, kNaN)));
  EXPECT_TRUE(std::isnan(slug(1.0, 1.0, 1e-5, kNaN, 2.0, 0.5)));
  // A zero casing diameter makes alpha and beta infinite: alpha is clamped, beta is late.
  EXPECT_EQ(slug(1.0, 1.0, 1e-5, 0.0, 2.0, 0.5), 0.0);
  EXPECT_FALSE(std::isfinite(at(1e-5, 1.0, -kInf)));
  // Negative P continues the 0/0.2 pair linearly, as the early branch returns P.
  EXPECT_NEAR(at(1e-5, 1.0, -0.1), -0.5 * entry(1, 4, 61), 1e-15);
  EXPECT_NEAR(at(1e-5, 1.0, -0.6), -3.0 * entry(1, 4, 61), 1e-15);
  EXPECT_TRUE(std::isfinite(at(1e-5, 1.0, -1e300)));
}

TEST(FWAirSLUG, RepeatedCallsAgree) {
  EXPECT_EQ(slug(0.7, 3.0, 2e-6, 0.1, 0.15, 0.73), slug(0.7, 3.0, 2e-6, 0.1, 0.15, 0.73));
}

TEST(FWAirSLUG, ExportedFromTheSharedLibrary) {
  void* lib = dlopen(testsupport::wellsol_lib().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Fn = double (*)(const double*, const double*, const double*, const double*, const double*, const double*);
  const auto fn = reinterpret_cast<Fn>(dlsym(lib, "FWAirSLUG"));
  ASSERT_NE(fn, nullptr);
  const double T = 0.02, t = 7.0, S = 3e-5, dc = 0.1, dw = 0.16, P = 0.45;
  EXPECT_EQ(fn(&T, &t, &S, &dc, &dw, &P), slug(T, t, S, dc, dw, P));
  EXPECT_EQ(dlsym(lib, "SlugResponseTable"), nullptr);
  EXPECT_EQ(dlsym(lib, "_ZN7wellsol17SlugResponseTableE"), nullptr);
  dlclose(lib);
}

}  // namespace
