// The pumping-well solutions behind the exported WLeakyMoench, WUnconMoench and SUnconMoench:
// Laplace-domain forms inverted with Stehfest's method, one time value per call.
#pragma once

namespace wellsol {

constexpr double kLn2 = 0.6931471805599453;

// Well function of the leaky aquifer with storage in both semiconfining layers, wellbore storage
// and skin. When a4 < 1e-12 (single-precision constant) a4 and a5 are set to a2 and a3.
double leaky_well_function(double u, double a2, double a3, double& a4, double& a5, double rD, double WD, double Sk);

// The arguments of the unconfined (or confined) partially penetrating solution.
struct UnconfinedArgs {
  double u, rw, Sk, r, Ss, Sy, b, Kd, d, l, z1, z2, rp;
};

// Dimensionless drawdown W of the unconfined solution (0 when below 0.001).
double unconfined_well_function(const UnconfinedArgs& a);

}  // namespace wellsol
