// Derived quantities of the unconfined (or confined) partially penetrating pumped-well solution,
// and its two Laplace-domain forms. Every quantity belongs to one evaluation (no shared state).
#pragma once

#include "wellsol/pumping_well.h"
#include "wellsol/series_limits.h"

namespace wellsol {

enum class ObservationType { partial = 0, full = 1, piezometer = 2 };

struct UnconfinedWell {
  bool confined;          // Sy < 1e-6: no water table
  double sigma;           // Ss*b/Sy (0 when confined)
  double WDF;             // wellbore storage, 0.5/(Ss*(l - d)); 0 when Sk <= -1
  double skin;            // Sk, or 0 when Sk <= -1
  double dD, lD;          // screen of the pumped well (0 and 1 when fully penetrating)
  bool fully_penetrating;  // lD - dD > 0.99
  double rD;              // r/rw, 1 at the pumped well
  bool pumped_well;       // rD <= 1.000001
  double beta_w;          // Kd*(rw/b)^2
  ObservationType type;
  double zD1, zD2, zDm;   // observation screen, as heights above the base over b
  bool delayed;           // delayed observation-well response applies
  double WDP;             // its parameter
  double tD;              // rD^2/(4u)
};

UnconfinedWell unconfined_well(const UnconfinedArgs& a);

// The factors of the confined series that do not depend on p, for n = 1..NMAX-1: the pumped
// screen's Dn and the observation screen's Z (0 where not used). Filled once per evaluation.
struct ConfinedSeries {
  double Dn[NMAX];
  double Z[NMAX];
};
void confined_series_factors(const UnconfinedWell& w, ConfinedSeries& s);

// Laplace-domain drawdown at p. The confined form sets `hit_limit` when its series ran to NMAX.
double confined_transform(const UnconfinedWell& w, const ConfinedSeries& s, double p, bool& hit_limit);
double water_table_transform(const UnconfinedWell& w, double p);

}  // namespace wellsol
