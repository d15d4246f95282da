// Leaky-aquifer solution with storage in the two semiconfining layers, wellbore storage and skin
// (Moench's form): the Laplace-domain drawdown inverted with 12 Stehfest terms. Against the same
// formulas with 30-digit Bessel functions and exact weights the result agrees to 7e-5 (the 1e-9
// error of the complex Bessel routine grows through the weights); without leakage it is the Theis
// function to 1e-4 for u in [1e-4, 1] (tests/wellsol/test_leaky.cpp).
#include <cmath>

#include "wellsol/bessel.h"
#include "wellsol/pumping_well.h"
#include "wellsol/stehfest.h"

namespace wellsol {
namespace {

constexpr int kTerms = 12;
constexpr double kTanhCap = 100.0;  // limit of the tanh arguments, so large ones do not overflow

inline double cap(double x, double limit) { return limit < x ? limit : x; }

}  // namespace

double leaky_well_function(double u, double a2, double a3, double& a4, double& a5, double rD, double WD, double Sk) {
  if (u > 10.0) return 0.0;
  if (a4 < static_cast<double>(1.0e-12f)) {  // second layer as the first; written back to the caller
    a4 = a2;
    a5 = a3;
  }
  const double tD = 0.25 / u;
  double v[kTerms];
  stehfest_coefficients(kTerms, v);

  const double ra2 = std::sqrt(a2), ra4 = std::sqrt(a4);
  const bool line_source = rD <= static_cast<double>(0.99f);
  double sum = 0.0;
  for (int k = 1; k <= kTerms; ++k) {
    const double p = k * kLn2 / tD;
    const double s = std::sqrt(p);
    const double x1 = cap(s * ra2 / a3, kTanhCap), x2 = cap(s * ra4 / a5, kTanhCap);
    const double q = std::sqrt(p + s * a3 * ra2 / std::tanh(x1) + s * a5 * ra4 / std::tanh(x2));
    double f;
    if (line_source) {
      f = bessel_k01_real(q).k0 / p;
    } else {
      const double z = q / rD;
      const BesselK01 kz = bessel_k01_real(z);
      const double A = z * kz.k1;
      const double n = rD <= 1.0 ? kz.k0 + Sk * A : bessel_k01_real(q).k0;
      f = n / (p * (A + WD * p * (kz.k0 + Sk * A)));
    }
    sum += v[k - 1] * f;
  }
  return 2.0 * kLn2 * sum / tD;
}

}  // namespace wellsol
