// Modified Bessel functions used by the pumping-well and slug-test solutions: polynomial
// approximations for real arguments and a complex-argument routine for K0 and K1.
// Every routine is pure (no state), so all of them may be called from several threads at once.
#pragma once

namespace wellsol {

// I0(x), I1(x) for any real x; K0(x), K1(x) for x > 0 (polynomial approximations).
double bessel_i0(double x);
double bessel_i1(double x);
double bessel_k0(double x);
double bessel_k1(double x);

struct BesselK01 {
  double k0, k1;
};
// K0(x) and K1(x) together, bit for bit as bessel_k0 and bessel_k1, sharing the common factors.
BesselK01 bessel_k0_k1(double x);

// Real and imaginary parts of exp(z)·K0(z) and exp(z)·K1(z) for z = x + iy in the right half plane.
struct BesselK01Complex {
  double re0, im0;  // exp(z)·K0(z)
  double re1, im1;  // exp(z)·K1(z)
};

// Returns false, after writing the two console lines, when z = 0; `out` is then left unchanged.
// Meant for the right half plane (x > 0); elsewhere the results have no meaning.
bool bessel_k01_complex(double x, double y, BesselK01Complex& out);

// K0(x) and K1(x) for real x > 0 through the complex routine (y = 0), unscaled. At x = 0 the
// complex routine refuses and both results are NaN.
BesselK01 bessel_k01_real(double x);

}  // namespace wellsol
