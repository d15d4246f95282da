// Unconfined (and confined) partially penetrating pumped-well solution: the derived quantities of
// one evaluation and the 8-term Stehfest inversion of the Laplace-domain form. Against the same
// formulas with 30-digit Bessel functions and roots and exact weights the result agrees to 3e-7;
// far from a fully penetrating confined well it is the Theis function to 0.4 % for u in [1e-4, 1]
// (Stehfest-8 accuracy; tests/wellsol/test_unconfined.cpp).
#include <cmath>

#include "wellsol/console.h"
#include "wellsol/stehfest.h"
#include "wellsol/unconfined.h"

namespace wellsol {
namespace {

constexpr int kTerms = 8;

}  // namespace

UnconfinedWell unconfined_well(const UnconfinedArgs& a) {
  UnconfinedWell w{};
  w.confined = a.Sy < 1.0e-6;
  w.sigma = w.confined ? 0.0 : a.Ss * a.b / a.Sy;
  if (a.Sk > -1.0) {
    w.WDF = 0.5 / (a.Ss * (a.l - a.d));
    w.skin = a.Sk;
  }
  w.dD = a.d / a.b;
  w.lD = a.l / a.b;
  w.fully_penetrating = w.lD - w.dD > 0.99;
  if (w.fully_penetrating) {
    w.dD = 0.0;
    w.lD = 1.0;
  }
  w.rD = a.r / a.rw;
  w.pumped_well = w.rD <= 1.000001;
  if (w.pumped_well) w.rD = 1.0;
  w.beta_w = a.Kd * ((a.rw / a.b) * (a.rw / a.b));

  if (w.pumped_well) {
    w.type = ObservationType::piezometer;  // zDm = 0
  } else {
    w.zD1 = 1.0 - a.z1 / a.b;
    w.zD2 = 1.0 - a.z2 / a.b;
    if (w.zD2 - w.zD1 > 0.99) {
      w.type = ObservationType::full;
      w.zD1 = 0.0;
      w.zD2 = 1.0;
    } else {
      w.zDm = (w.zD1 + w.zD2) / 2.0;
      if (std::fabs(w.zD2 - w.zD1) < static_cast<double>(0.00999999f)) {
        w.type = ObservationType::piezometer;
        w.zD1 = w.zD2 = 0.0;
      } else {
        w.type = ObservationType::partial;
      }
    }
    if (w.type != ObservationType::piezometer && a.rp >= 1.0e-6) {
      const double L = a.z2 - a.z1;
      const double shape = L / std::asinh(L / (2.0 * a.rp * std::sqrt(a.Kd)));
      w.delayed = true;
      w.WDP = (a.rp / a.rw) * (a.rp / a.rw) / (2.0 * a.Ss * shape);
    }
  }
  w.tD = w.rD * w.rD / (4.0 * a.u);
  return w;
}

double unconfined_well_function(const UnconfinedArgs& a) {
  const UnconfinedWell w = unconfined_well(a);
  double v[kTerms];
  stehfest_coefficients(kTerms, v);
  double sum = 0.0;
  bool hit_limit = false;
  ConfinedSeries series;  // per-call storage: the screens' factors are the same for every p
  if (w.confined && !w.fully_penetrating) confined_series_factors(w, series);
  for (int k = 1; k <= kTerms; ++k) {
    const double p = k * kLn2 / w.tD;
    sum += v[k - 1] * (w.confined ? confined_transform(w, series, p, hit_limit) : water_table_transform(w, p));
  }
  if (hit_limit) report_series_limit();
  const double W = 2.0 * kLn2 * sum / ((w.lD - w.dD) * w.tD);
  return W < static_cast<double>(0.001f) ? 0.0 : W;
}

}  // namespace wellsol
