// wellsol: FWAirSLUG, the normalised head response of an air-pressurised slug test, by trilinear
// interpolation in SlugResponseTable over log10 of the dimensionless time, log10 of the storage
// parameter and the pressurisation fraction P. One lookup per call; nothing is allocated.
#include <cmath>
#include <limits>

#include "wellsol/slug_response_table.h"
#include "wellsol/wellsol.h"

namespace {

using wellsol::SlugResponseTable;

// Single-precision constants of the lookup, widened to double.
constexpr double kPMax = 0.9999f;
constexpr double kAlphaMin = 1.1e-9f;
constexpr double kAlphaMax = 0.09999f;
constexpr double kBetaMin = 0.001f;

}  // namespace

// Accuracy against the model the table was generated from (tools/gen_slug_table): the nodes
// hold it to about 1e-15, except the published nodes, which carry their 5-decimal values (within
// 1e-4). Between nodes the linear interpolation dominates; measured at the midpoints of the grid
// (alpha from 1E-8 to 1E-1): up to 4e-4 between time columns, 1.2e-2 between alpha rows and
// 1.9e-2 between P slabs.
extern "C" double WELLSOL_CALL FWAirSLUG(const double* T, const double* t, const double* S, const double* dc,
                                         const double* dw, const double* P) {
  // The screen radius: dw itself, not its half, is compared with the casing radius.
  const double rc = *dc * 0.5;
  const double rs = (*dw < rc) ? rc : *dw * 0.5;
  const double ratio = rs / rc;
  const double alpha = *S * (ratio * ratio);
  const double beta = *T * *t / (rc * rc);

  const double pc = (*P > kPMax) ? kPMax : *P;
  double ac = alpha;
  if (alpha < kAlphaMin) ac = kAlphaMin;
  if (alpha > kAlphaMax) ac = kAlphaMax;

  if (beta < kBetaMin) return pc;
  if (beta >= 100.0) return 0.0;
  // A NaN passes every comparison above; it must not reach the index arithmetic.
  if (std::isnan(beta) || std::isnan(ac) || std::isnan(pc)) return std::numeric_limits<double>::quiet_NaN();

  // Time columns j, j + 1 (0-based). log10 of a beta just below 100 can round to 2, which would
  // select a column past the table; such a beta takes the last column.
  const double x = 20.0 * (std::log10(beta) + 3.0);
  int j = static_cast<int>(x);
  if (j > 99) j = 99;
  const double wb = x - j;

  // Storage rows m (alpha = 10^-(k+1), weight fv) and m + 1 (alpha = 10^-k, weight 1 - fv).
  const double v = -std::log10(ac);
  const int k = static_cast<int>(v);  // 1..8 inside the clamp
  const double fv = v - k;
  const int m = 8 - k;

  // P slabs lo and lo + 1, numbered 0..6 with slab 0 the P = 0 slab of zeros: the response is
  // exactly 0 without pressurisation, which also continues the early-time branch (it returns P).
  // A negative P keeps the 0/0.2 pair (a linear continuation) so that the slab index stays in
  // the table.
  int lo;
  double wp;
  if (pc >= 0.9) {
    lo = 5;
    wp = (pc - 0.9) * 10.0;
  } else {
    lo = (pc < 0.0) ? 0 : static_cast<int>(pc / 0.2);
    wp = (pc <= 0.8) ? (pc - 0.2 * lo) * 5.0 : (pc - 0.8) * 10.0;
  }

  const double w_time[2] = {1.0 - wb, wb};
  const double w_alpha[2] = {fv, 1.0 - fv};
  const double w_p[2] = {1.0 - wp, wp};
  double h = 0.0;
  for (int s = 0; s < 2; ++s) {
    const int slab = lo + s;
    if (slab == 0) continue;  // the P = 0 slab contributes nothing
    for (int r = 0; r < 2; ++r) {
      const double* row = SlugResponseTable[slab - 1][m + r];
      for (int c = 0; c < 2; ++c) h += w_p[s] * w_alpha[r] * w_time[c] * row[j + c];
    }
  }
  return h;
}
