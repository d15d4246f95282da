// Laplace-domain drawdown of the water-table solution (Sy >= 1e-6, instantaneous drainage):
// the series over the roots eps_n of eps*tan(eps) = p/(sigma*beta_w), n = 1..NNN-1.
#include <cmath>

#include "wellsol/bessel.h"
#include "wellsol/series_limits.h"
#include "wellsol/unconfined.h"

namespace wellsol {

// Sums one series over the roots into Sp for the pumped well and So for the observation point,
// then applies wellbore storage and skin to give the value unconfined_well_function weights for
// this p.
double water_table_transform(const UnconfinedWell& w, double p) {
  // Needs sigma above 0, so the caller takes this form only when not confined.
  const double c = p / (w.sigma * w.beta_w);
  const int nnn = water_table_root_count(w.beta_w * w.rD * w.rD);
  const double screen = w.lD - w.dD;
  const double zspan = w.zD2 - w.zD1;
  double Sp = 0.0, So = 0.0;
  double eps = 0.0;
  for (int n = 1; n <= nnn - 1; ++n) {
    // Newton starts from the previous root plus pi, so the roots must be taken in ascending order.
    eps = water_table_root(c, n, eps);
    const double xn = cap_argument(std::sqrt(p + w.beta_w * eps * eps));
    const double Dn = std::sin((1.0 - w.dD) * eps) - (w.fully_penetrating ? 0.0 : std::sin((1.0 - w.lD) * eps));
    const BesselK01 kn = bessel_k0_k1(xn);
    const double den = 0.5 * xn * kn.k1 * (eps + 0.5 * std::sin(2.0 * eps));
    Sp += Dn * Dn * kn.k0 / (screen * eps) / den;
    if (!w.pumped_well) {
      double Z;
      switch (w.type) {
        // Mean of cos(eps*z) over the screen; a piezometer has zspan 0 and must not come here.
        case ObservationType::partial: Z = (std::sin(eps * w.zD2) - std::sin(eps * w.zD1)) / (zspan * eps); break;
        case ObservationType::full: Z = std::sin(eps) / eps; break;
        default: Z = std::cos(eps * w.zDm); break;
      }
      So += bessel_k0(cap_argument(xn * w.rD)) * Dn * Z / den;
    }
  }

  // With Sk <= -1, WDF and skin are 0, so G is 1.
  const double G = 1.0 + p * w.WDF * (Sp + w.skin);
  if (w.pumped_well) return (Sp + w.skin) / (p * G);
  const double F = So / (p * G);
  return w.delayed ? F / (1.0 + p * w.WDP) : F;
}

}  // namespace wellsol
