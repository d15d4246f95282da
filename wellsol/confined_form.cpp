// Laplace-domain drawdown of the confined partially penetrating solution (Sy < 1e-6): the
// fully penetrating part plus the n*pi series for partial penetration, terms n = 1..NMAX-1.
#include <cmath>

#include "wellsol/bessel.h"
#include "wellsol/series_limits.h"
#include "wellsol/unconfined.h"

namespace wellsol {
namespace {

inline bool observes(const UnconfinedWell& w) { return !w.pumped_well && w.type != ObservationType::full; }

}  // namespace

void confined_series_factors(const UnconfinedWell& w, ConfinedSeries& s) {
  const double zspan = w.zD2 - w.zD1;
  for (int n = 1; n <= NMAX - 1; ++n) {
    const double e = n * 3.141592653589793;
    s.Dn[n] = std::sin((1.0 - w.dD) * e) - std::sin((1.0 - w.lD) * e);
    s.Z[n] = !observes(w) ? 0.0
             : w.type == ObservationType::partial ? (std::sin(e * w.zD2) - std::sin(e * w.zD1)) / (zspan * e)
                                                  : std::cos(e * w.zDm);
  }
}

double confined_transform(const UnconfinedWell& w, const ConfinedSeries& s, double p, bool& hit_limit) {
  const double sp = std::sqrt(p);
  const double x1 = cap_argument(sp), x2 = cap_argument(w.rD * sp);
  const double screen = w.lD - w.dD;
  const BesselK01 kx1 = bessel_k0_k1(x1);
  const double k1x1 = x1 * kx1.k1;
  const double A0 = screen * kx1.k0 / k1x1;
  const double B0 = screen * bessel_k0(x2) / k1x1;

  // The series is needed for a partially penetrating pumped well. At a fully penetrating
  // observation well its observation sum vanishes (the screen averages cos(n*pi*z) to 0), but
  // the pumped-well sum still enters the wellbore-storage factor, so it is always summed.
  double Sp = 0.0, So = 0.0;
  if (!w.fully_penetrating) {
    const bool observe = observes(w);
    bool stopped = false;
    for (int n = 1; n <= NMAX - 1; ++n) {
      const double e = n * 3.141592653589793;
      const double xn = cap_argument(std::sqrt(p + w.beta_w * e * e));
      const double Dn = s.Dn[n];
      const BesselK01 kn = bessel_k0_k1(xn);
      const double den = 0.5 * xn * kn.k1 * e;
      const double dSp = Dn * Dn * kn.k0 / (screen * e) / den;
      Sp += dSp;
      double dSo = 0.0;
      if (observe) {
        dSo = bessel_k0(cap_argument(xn * w.rD)) * Dn * s.Z[n] / den;
        So += dSo;
      }
      if (n >= kSeriesCheckStart && std::fabs(dSp) < series_tolerance * std::fabs(Sp) &&
          (!observe || std::fabs(dSo) < series_tolerance * std::fabs(So))) {
        stopped = true;
        break;
      }
    }
    if (!stopped) hit_limit = true;
  }

  const double E = A0 + Sp + w.skin;
  const double G = 1.0 + p * w.WDF * E;
  if (w.pumped_well) return E / (p * G);
  const double F = (B0 + So) / (p * G);
  return w.delayed ? F / (1.0 + p * w.WDP) : F;
}

}  // namespace wellsol
