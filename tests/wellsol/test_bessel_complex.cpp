// Complex-argument exp(z)K0(z), exp(z)K1(z) against 40-digit values (mpmath, embedded below) in
// each of the three regions, on both sides of |z| = 0.8 (series term count) and at |z|^2 = 18.49
// and 196 exactly; the real pair built on it; and the refused argument z = 0.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "wellsol/bessel.h"

namespace {

// Checks the scaled complex pair and the unscaled real pair against one table of points. The first
// test compares the complex results with every row, and the second takes the rows on the real axis
// and removes the exponential factor before comparing. The other tests choose their own arguments:
// zero, where the complex call returns false and the real one gives NaN; non-finite values; and
// points exactly on a region boundary, compared with their nearest neighbours in x. The tests
// share only the constant table, so they can run in any order.
struct Ref {
  double x, y, re0, im0, re1, im1;
};
// Computed with mpmath (mp.dps = 40): exp(z)*besselk(0, z), exp(z)*besselk(1, z).
// (2.58, 3.44) and (4.3, 0) have |z|^2 == 18.49 in double; (8.4, 11.2) and (14, 0) have 196.
const Ref kRefs[] = {
    {0.0001, 0, 9.3272045872745339, 0.0, 1.0000999558638937e+4, 0.0},
    {0.05, 0.02, 3.2029382214696117, -3.3411483832630146e-1, 1.8170303321944622e+1, -6.9153729088592805},
    {0.5, 0, 1.5241093857739095, 0.0, 2.7310097082117857, 0.0},
    {0.7, 0.3, 1.2710498170304515, -2.1693616892277187e-1, 1.883603279194043, -5.7378309667430203e-1},
    {0.79, 0, 1.2648547984896568, 0.0, 1.9355142368421339, 0.0},
    {0.81, 0, 1.2516592505195916, 0.0, 1.9007555145212959, 0.0},
    {1, 1, 9.3500640104750335e-1, -3.4129054457006628e-1, 1.0876250904549452, -6.1899076169637371e-1},
    {2, 0, 8.4156821507077142e-1, 0.0, 1.0334768470686886, 0.0},
    {2, -3, 5.7777963436901224e-1, 2.9096933244584642e-1, 5.920257886545171e-1, 3.7593599195326904e-1},
    {3.1, 0, 6.8713110095969366e-1, 0.0, 7.9100301573182321e-1, 0.0},
    {3, 3, 5.5477296964257567e-1, -2.1823676503216067e-1, 5.8369764908449366e-1, -2.7922935620359314e-1},
    {0.5, 4.2, 4.6380911238497564e-1, -3.89258668711679e-1, 4.2841492682366254e-1, -4.5013693687720179e-1},
    {4.29, 0, 5.8936422096695481e-1, 0.0, 6.5475050215902259e-1, 0.0},
    {4.3, 0, 5.887114486204242e-1, 0.0, 6.5387983945925684e-1, 0.0},
    {2.58, 3.44, 5.3633454989180622e-1, -2.546494348495518e-1, 5.5198922455661604e-1, -3.1940299038643274e-1},
    {4.31, 0, 5.8806084911152575e-1, 0.0, 6.530125611960458e-1, 0.0},
    {5, 0, 5.4780756431351899e-1, 0.0, 6.0027385878831258e-1, 0.0},
    {6, 2, 4.837529337317679e-1, -7.5784779677653278e-2, 5.1716858044464737e-1, -9.2638748095183876e-2},
    {8, -5, 3.8868508313084176e-1, 1.0876128097133571e-1, 4.0298117373619381e-1, 1.2406019054507383e-1},
    {1, 9, 3.1335620391300827e-1, -2.7295064319587441e-1, 3.0086014738697014e-1, -2.9204687920931693e-1},
    {10, 0, 3.9163193443659867e-1, 0.0, 4.1076657059578875e-1, 0.0},
    {13.99, 0, 3.3220031974855034e-1, 0.0, 3.4387461729038795e-1, 0.0},
    {14, 0, 3.3208363830879158e-1, 0.0, 3.4374563232424442e-1, 0.0},
    {8.4, 11.2, 2.9899105803943634e-1, -1.4694553981027087e-1, 3.0132875495665795e-1, -1.5847991749540637e-1},
    {14.01, 0, 3.3196707979621923e-1, 0.0, 3.4361679189190924e-1, 0.0},
    {20, 0, 2.7854487665718222e-1, 0.0, 2.8542549694072645e-1, 0.0},
    {20, -20, 2.1731641988732232e-1, 8.9240128449878394e-2, 2.1893018396095061e-1, 9.3038652703506643e-2},
    {3, 40, 1.4544389265260676e-1, -1.3410728495531136e-1, 1.4392542287239724e-1, -1.3604846503315658e-1},
    {50, 0, 1.7680715585742934e-1, 0.0, 1.7856655855881557e-1, 0.0},
    {100, 30, 1.212274912491364e-1, -1.7750200348627046e-2, 1.2175811217630184e-1, -1.7997526180943443e-2},
    {700, 0, 4.7362369454613572e-2, 0.0, 4.7396187653494544e-2, 0.0},
};

TEST(BesselComplex, AgreesWithReferenceInEveryRegion) {
  double worst = 0;
  for (const Ref& r : kRefs) {
    SCOPED_TRACE(testing::Message() << r.x << " " << r.y);
    wellsol::BesselK01Complex k{};
    // A refused argument ends the test here, since the zeros in k would otherwise be compared with
    // the reference.
    ASSERT_TRUE(wellsol::bessel_k01_complex(r.x, r.y, k));
    // The error is the distance in the complex plane over the modulus of the reference, not a
    // ratio for each part, because rows with y = 0 have a zero imaginary part to divide by. At
    // (0.5, 0) the modulus is about 1.524, so a stray imaginary part of up to about 1.5e-9 passes.
    const double e0 = std::hypot(k.re0 - r.re0, k.im0 - r.im0) / std::hypot(r.re0, r.im0);
    const double e1 = std::hypot(k.re1 - r.re1, k.im1 - r.im1) / std::hypot(r.re1, r.im1);
    EXPECT_LT(e0, 1e-9);
    EXPECT_LT(e1, 1e-9);
    // fmax passes over a NaN, so the printed maximum can look good when a result is NaN; the
    // EXPECT_LT checks above are what fail then.
    worst = std::fmax(worst, std::fmax(e0, e1));
  }
  std::printf("max rel err: %.2e\n", worst);
}

TEST(BesselComplex, RealPairIsUnscaled) {
  for (const Ref& r : kRefs) {
    if (r.y != 0.0) continue;
    SCOPED_TRACE(r.x);
    const wellsol::BesselK01 k = wellsol::bessel_k01_real(r.x);
    // The table holds exp(x)K(x), so this factor turns it back into K(x): at x = 2, 0.84157 *
    // 0.13534 gives 0.11389. At the largest row, x = 700, the factor is about 1e-304, still a
    // normal double.
    const double e = std::exp(-r.x);
    // EXPECT_NEAR takes an absolute tolerance, so it is scaled by the expected value. A fixed 1e-9
    // would accept even zero at x = 700, where K0 is about 4.7e-306.
    EXPECT_NEAR(k.k0, r.re0 * e, 1e-9 * r.re0 * e);
    EXPECT_NEAR(k.k1, r.re1 * e, 1e-9 * r.re1 * e);
  }
}

TEST(BesselComplex, ZeroArgumentIsReportedAndLeavesResults) {
  // Four different nonzero values make it visible if the refused call clears, overwrites or swaps
  // a field.
  wellsol::BesselK01Complex k{1, 2, 3, 4};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(wellsol::bessel_k01_complex(0.0, 0.0, k));
  // The text is compared in full, with its leading blanks and both line feeds, so a change to the
  // message must be made here too.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " ARGUMENT OF THE BESSEL FUNCTIONS IS ZERO\n OR LIES IN LEFT HALF COMPLEX PLANE\n");
  EXPECT_EQ(k.re0, 1);
  EXPECT_EQ(k.im0, 2);
  EXPECT_EQ(k.re1, 3);
  EXPECT_EQ(k.im1, 4);

  // This second capture only keeps output of the real call out of the test log. It can start
  // because the first one was ended by GetCapturedStdout; googletest allows one stdout capture at
  // a time.
  testing::internal::CaptureStdout();
  const wellsol::BesselK01 r = wellsol::bessel_k01_real(0.0);
  testing::internal::GetCapturedStdout();
  // The real function returns its pair by value and has no status result, so NaN in both members
  // is how a caller recognises the zero argument.
  EXPECT_TRUE(std::isnan(r.k0) && std::isnan(r.k1));
}

TEST(BesselComplex, NonFiniteArgumentsEndWithNaN) {
  for (double x : {NAN, INFINITY}) {
    wellsol::BesselK01Complex k{};
    // Unlike zero, these arguments are not refused: the call returns true, and a caller has to
    // look at the values to notice the NaN. Infinity gives NaN as well, not the limit 0.
    EXPECT_TRUE(wellsol::bessel_k01_complex(x, 0.0, k));
    EXPECT_TRUE(std::isnan(k.re0));
  }
}

// |z|^2 = 18.49 belongs to the quadrature and |z|^2 = 196 to the asymptotic expansion: the value
// there continues the region above, and differs from the region below by the 1e-11 to 1e-10 that
// separates two methods (far more than one step of x changes either of them).
TEST(BesselComplex, RegionBoundariesBelongToTheRegionAbove) {
  struct Case {
    double x, y;  // |z|^2 is 18.49 or 196 in double
  };
  // Each boundary is met once on the real axis and once off it: 2.58^2 + 3.44^2 = 6.6564 + 11.8336
  // = 18.49, and 8.4^2 + 11.2^2 = 70.56 + 125.44 = 196.
  const Case kCases[] = {{4.3, 0.0}, {2.58, 3.44}, {14.0, 0.0}, {8.4, 11.2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    wellsol::BesselK01Complex at{}, above{}, below{};
    ASSERT_TRUE(wellsol::bessel_k01_complex(c.x, c.y, at));
    // The second argument of nextafter only sets the direction. One step in x with y held fixed
    // moves |z| just above the boundary, and the next call moves it just below.
    ASSERT_TRUE(wellsol::bessel_k01_complex(std::nextafter(c.x, 100.0), c.y, above));
    ASSERT_TRUE(wellsol::bessel_k01_complex(std::nextafter(c.x, 0.0), c.y, below));
    const double m0 = std::hypot(at.re0, at.im0), m1 = std::hypot(at.re1, at.im1);
    EXPECT_LT(std::hypot(at.re0 - above.re0, at.im0 - above.im0), 1e-14 * m0);
    EXPECT_LT(std::hypot(at.re1 - above.re1, at.im1 - above.im1), 1e-14 * m1);
    // This is a lower bound: the jump to the region below has to be visible, or the test could not
    // tell which method served the boundary point. The K0 and K1 differences are added, so a clear
    // jump in one of them is enough.
    EXPECT_GT(std::hypot(at.re0 - below.re0, at.im0 - below.im0) + std::hypot(at.re1 - below.re1, at.im1 - below.im1),
              1e-11 * m0);
  }
}

}  // namespace
