// Fixed limits of the series behind the unconfined solutions: the confined n*pi series, the
// water-table series over the roots of eps*tan(eps) = c, and the Bessel argument cap.
#pragma once

namespace wellsol {

constexpr int NMAX = 200;                    // confined series: terms n = 1..NMAX-1
constexpr double series_tolerance = 0.0;     // confined series: relative stopping tolerance (from n = 25)
constexpr int kSeriesCheckStart = 25;        // first term at which the stopping test is made
constexpr double root_count_scale = 30.0;    // water-table series: scale of the number of roots
constexpr double root_tolerance = 1.0e-10;   // relative stopping tolerance of the root finder
constexpr double kBesselArgumentCap = 708.0; // every K0/K1 argument of the unconfined solutions

// Newton iterations allowed per root. From the start values used, every root for c in
// [1e-12, 1e12] and n up to 3000 converges in at most 5 iterations; the limit only bounds the
// work for non-finite or absurd arguments, which then return the last iterate.
constexpr int kRootIterationLimit = 50;

// Upper bound on NNN. The count formula grows without bound as beta_w*rD^2 falls (and is
// infinite for beta_w = 0); 100000 is reached only for beta_w*rD^2 below about 2e-14, far
// outside any aquifer test, and bounds one evaluation to well under a second.
constexpr int kMaxRootCount = 100000;

// NNN = trunc(root_count_scale * 2^(-2 - log10(beta_w*rD^2))), at least 4 and at most
// kMaxRootCount (NaN gives the minimum); roots 1..NNN-1 are used.
int water_table_root_count(double beta_w_rd2);

// The n-th positive root (n >= 1) of eps*tan(eps) = c, c > 0, by Newton's iteration from sqrt(c)
// (c < 1) or atan(c) for n = 1 and from previous + pi for n >= 2.
double water_table_root(double c, int n, double previous);

inline double cap_argument(double x) { return kBesselArgumentCap < x ? kBesselArgumentCap : x; }

}  // namespace wellsol
