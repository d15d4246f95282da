// Real-argument modified Bessel functions I0, I1, K0, K1: the polynomial approximations of
// Abramowitz and Stegun 9.8.1 to 9.8.8 with their published coefficients, evaluated by Horner's rule.
//
// Range split: I0, I1 polynomial in (x/3.75)^2 for |x| < 3.75, exp(|x|)/sqrt(|x|) times a
// polynomial in 3.75/|x| otherwise; K0, K1 small-argument forms for x <= 2, exp(-x)/sqrt(x) times
// a polynomial in 2/x above. Measured against 40-digit values at 35 points from 1e-6 to 700
// (tests/wellsol/test_bessel_real.cpp), |rel err|:
//   I0 < 4e-8 for |x| < 3.75, < 5e-7 above (largest near x = 100)
//   I1 < 2e-8 for |x| < 3.75, < 6e-7 above
//   K0 < 8e-8 on (0, 2], < 1.5e-7 above;  K1 < 8e-8 on (0, 2], < 1.7e-7 above
// (consistent with the published absolute bounds of 1.6e-7 to 2.2e-7 on the scaled forms).
#include <cmath>

#include "wellsol/bessel.h"

namespace wellsol {

double bessel_i0(double x) {
  const double ax = std::fabs(x);
  if (ax < 3.75) {
    const double t = (x / 3.75) * (x / 3.75);
    return 1.0 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
  }
  const double t = 3.75 / ax;
  return (std::exp(ax) / std::sqrt(ax)) *
         (0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281 +
          t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377))))))));
}

double bessel_i1(double x) {
  const double ax = std::fabs(x);
  if (ax < 3.75) {
    const double t = (x / 3.75) * (x / 3.75);
    return x * (0.5 + t * (0.87890594 + t * (0.51498869 + t * (0.15084934 + t * (0.02658733 + t * (0.00301532 + t * 0.00032411))))));
  }
  const double t = 3.75 / ax;
  const double v = (std::exp(ax) / std::sqrt(ax)) *
                   (0.39894228 + t * (-0.03988024 + t * (-0.00362018 + t * (0.00163801 + t * (-0.01031555 +
                    t * (0.02282967 + t * (-0.02895312 + t * (0.01787654 + t * -0.00420059))))))));
  return x < 0.0 ? -v : v;  // I1 is odd
}

namespace {

// The polynomial parts of K0 and K1: in t = x*x/4 for x <= 2, in t = 2/x above.
inline double k0_small(double t) {
  return -0.57721566 + t * (0.42278420 + t * (0.23069756 + t * (0.03488590 + t * (0.00262698 + t * (0.00010750 + t * 0.00000740)))));
}
inline double k1_small(double t) {
  return 1.0 + t * (0.15443144 + t * (-0.67278579 + t * (-0.18156897 + t * (-0.01919402 + t * (-0.00110404 + t * -0.00004686)))));
}
inline double k0_large(double t) {
  return 1.25331414 + t * (-0.07832358 + t * (0.02189568 + t * (-0.01062446 + t * (0.00587872 + t * (-0.00251540 + t * 0.00053208)))));
}
inline double k1_large(double t) {
  return 1.25331414 + t * (0.23498619 + t * (-0.03655620 + t * (0.01504268 + t * (-0.00780353 + t * (0.00325614 + t * -0.00068245)))));
}

}  // namespace

double bessel_k0(double x) {
  if (x <= 2.0) return -std::log(x / 2.0) * bessel_i0(x) + k0_small(x * x / 4.0);
  return (std::exp(-x) / std::sqrt(x)) * k0_large(2.0 / x);
}

double bessel_k1(double x) {
  if (x <= 2.0) return std::log(x / 2.0) * bessel_i1(x) + (1.0 / x) * k1_small(x * x / 4.0);
  return (std::exp(-x) / std::sqrt(x)) * k1_large(2.0 / x);
}

BesselK01 bessel_k0_k1(double x) {
  if (x <= 2.0) {
    const double lg = std::log(x / 2.0), t = x * x / 4.0;
    return {-lg * bessel_i0(x) + k0_small(t), lg * bessel_i1(x) + (1.0 / x) * k1_small(t)};
  }
  const double f = std::exp(-x) / std::sqrt(x), t = 2.0 / x;
  return {f * k0_large(t), f * k1_large(t)};
}

}  // namespace wellsol
