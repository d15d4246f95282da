// Complex-argument K0 and K1 (the method of ACM Algorithm 484), in real arithmetic: returns
// exp(z)·K0(z) and exp(z)·K1(z) for z = x + iy, and the real-argument pair built on it.
//
// Regions, by |z|^2:
//   < 18.49       power series of K0 and K1 (with I0, I1 and the digamma sums), L terms,
//                 L = trunc(2.106|z| + 4.4), or trunc(2.129|z| + 4.0) for |z| < 0.8;
//   [18.49, 196)  Gauss-Hermite quadrature of exp(z)K0 = int exp(-t^2)/sqrt(t^2+2z) dt and
//                 exp(z)K1 = (1/z) int exp(-t^2) t^2 sqrt(t^2+2z) dt over the real line: the
//                 15-point rule, whose eight distinct squared nodes and weights are tabulated;
//   >= 196        asymptotic expansion sqrt(pi/2z) sum a_k(nu) z^-k, k = 0..N, N = trunc(81.2/|z| + 3.91).
// Measured against 40-digit values in the right half plane (tests/wellsol/test_bessel_complex.cpp):
// |rel err| < 1e-9 in each region (largest 6.4e-10 there; a scan of 3000 random points gave 8e-10,
// in the series near |z| = 3.1).
#include <cmath>
#include <limits>

#include "wellsol/bessel.h"
#include "wellsol/console.h"

namespace wellsol {
namespace {

// Squared nodes and weights of the 15-point Gauss-Hermite rule (the nodes are symmetric about 0).
constexpr double kNodeSquared[8] = {0.0,
                                    3.19303633920635e-1,
                                    1.29075862295915e0,
                                    2.95837445869665e0,
                                    5.40903159724444e0,
                                    8.80407957805676e0,
                                    1.34685357432515e1,
                                    2.02499163658709e1};
constexpr double kWeight[8] = {0.5641003087264e0,  0.4120286874989e0,  0.1584889157959e0,  0.3078003387255e-1,
                               0.2778068842913e-2, 0.1000044412325e-3, 0.1059115547711e-5, 0.1522475804254e-8};

constexpr double kEuler = 0.5772156649015329;
constexpr double kPi = 3.141592653589793;

// Truncation of a term-count formula, kept within [0, limit] (NaN gives 0), so that no argument
// can make a loop run away.
int term_count(double v, int limit) {
  if (!(v > 0.0)) return 0;
  return v < limit ? static_cast<int>(v) : limit;
}

// Principal square root of a + ib.
void complex_sqrt(double a, double b, double& re, double& im) {
  const double m = std::hypot(a, b);
  re = std::sqrt(0.5 * (m + a));
  im = std::copysign(std::sqrt(0.5 * (m - a)), b);
}

void series(double x, double y, double r2, BesselK01Complex& out) {
  const double x2 = x / 2.0, y2 = y / 2.0;
  const double t0 = -(std::log(x2 * x2 + y2 * y2) / 2.0 + kEuler);  // -Re ln(z/2) - Euler
  const double t2 = -std::atan2(y, x);                               // -Im ln(z/2)
  const double wr = x2 * x2 - y2 * y2, wi = x * y2;                  // z^2/4
  const double az = std::sqrt(r2);
  const int terms = term_count(az < 0.8 ? 2.129 * az + 4.0 : 2.106 * az + 4.4, 64);

  // K0 = sum (z^2/4)^n/(n!)^2 (T + H_n); S1 = sum (z^2/4)^n/(n!(n+1)!) (T + (H_n + H_{n+1})/2);
  // K1 = 1/z - (z/2) S1, with T = -ln(z/2) - Euler and H_n the harmonic numbers.
  double rterm = 1.0, iterm = 0.0;
  double t1 = t0;
  double re0 = t1, im0 = t2;
  t1 += 0.5;
  double re1 = t1, im1 = t2;
  for (int n = 1; n <= terms; ++n) {
    const double fn = n;
    const double r = rterm;
    rterm = (r * wr - iterm * wi) / (fn * fn);
    iterm = (r * wi + iterm * wr) / (fn * fn);
    t1 += 0.5 / fn;
    re0 += t1 * rterm - t2 * iterm;
    im0 += t1 * iterm + t2 * rterm;
    const double fn1 = fn + 1.0;
    t1 += 0.5 / fn1;
    re1 += (t1 * rterm - t2 * iterm) / fn1;
    im1 += (t1 * iterm + t2 * rterm) / fn1;
  }
  const double k1r = x / r2 - 0.5 * (x * re1 - y * im1);
  const double k1i = -y / r2 - 0.5 * (x * im1 + y * re1);

  // Scale by exp(z).
  const double ex = std::exp(x), c = ex * std::cos(y), s = ex * std::sin(y);
  out.re0 = re0 * c - im0 * s;
  out.im0 = re0 * s + im0 * c;
  out.re1 = k1r * c - k1i * s;
  out.im1 = k1r * s + k1i * c;
}

void quadrature(double x, double y, double r2, BesselK01Complex& out) {
  double s0r = 0.0, s0i = 0.0, s1r = 0.0, s1i = 0.0;
  for (int i = 0; i < 8; ++i) {
    const double f = i == 0 ? kWeight[0] : 2.0 * kWeight[i];  // nodes +t and -t share a weight
    double sr, si;
    complex_sqrt(kNodeSquared[i] + 2.0 * x, 2.0 * y, sr, si);  // sqrt(t^2 + 2z)
    const double m = sr * sr + si * si;                         // |t^2 + 2z|
    s0r += f * sr / m;                                          // f / sqrt(t^2 + 2z)
    s0i -= f * si / m;
    s1r += f * kNodeSquared[i] * sr;                            // f t^2 sqrt(t^2 + 2z)
    s1i += f * kNodeSquared[i] * si;
  }
  out.re0 = s0r;
  out.im0 = s0i;
  out.re1 = (s1r * x + s1i * y) / r2;  // divided by z
  out.im1 = (s1i * x - s1r * y) / r2;
}

// exp(z)K_nu(z) ~ sqrt(pi/(2z)) sum_k a_k, a_k = a_{k-1} (4nu^2 - (2k-1)^2) / (8kz).
void asymptotic(double x, double y, double r2, BesselK01Complex& out) {
  const double az = std::sqrt(r2);
  const int terms = term_count(81.2 / az + 3.91, 64);
  const double ur = x / r2, ui = -y / r2;  // 1/z
  double a0r = 1.0, a0i = 0.0, a1r = 1.0, a1i = 0.0;
  double s0r = 1.0, s0i = 0.0, s1r = 1.0, s1i = 0.0;
  for (int k = 1; k <= terms; ++k) {
    const double odd = 2.0 * k - 1.0;
    const double f0 = -odd * odd / (8.0 * k), f1 = (4.0 - odd * odd) / (8.0 * k);
    double r = a0r;
    a0r = f0 * (r * ur - a0i * ui);
    a0i = f0 * (r * ui + a0i * ur);
    r = a1r;
    a1r = f1 * (r * ur - a1i * ui);
    a1i = f1 * (r * ui + a1i * ur);
    s0r += a0r;
    s0i += a0i;
    s1r += a1r;
    s1i += a1i;
  }
  double cr, ci;
  complex_sqrt(kPi / 2.0 * ur, kPi / 2.0 * ui, cr, ci);  // sqrt(pi/(2z))
  out.re0 = cr * s0r - ci * s0i;
  out.im0 = cr * s0i + ci * s0r;
  out.re1 = cr * s1r - ci * s1i;
  out.im1 = cr * s1i + ci * s1r;
}

}  // namespace

bool bessel_k01_complex(double x, double y, BesselK01Complex& out) {
  const double r2 = x * x + y * y;
  if (x == 0.0 && y == 0.0) {
    report_bessel_argument();
    return false;
  }
  // A NaN argument falls through to the asymptotic form and gives NaN results.
  if (r2 < 18.49)
    series(x, y, r2, out);
  else if (r2 < 196.0)
    quadrature(x, y, r2, out);
  else
    asymptotic(x, y, r2, out);
  return true;
}

BesselK01 bessel_k01_real(double x) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  BesselK01Complex k{nan, nan, nan, nan};
  bessel_k01_complex(x, 0.0, k);
  const double e = std::exp(-x);
  return {k.re0 * e, k.re1 * e};
}

}  // namespace wellsol
