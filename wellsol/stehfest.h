// Stehfest's numerical Laplace inversion: the weights V(1..N) of
// f(t) ~ (ln 2 / t) * sum_k V(k) F(k ln 2 / t).
#pragma once

namespace wellsol {

constexpr int kStehfestMaxTerms = 20;  // beyond this the weights lose all accuracy in double

// Writes V(1..n) to v[0..n-1]. Returns false, writing nothing, unless n is even and in
// [2, kStehfestMaxTerms]. The solutions use n = 8 (unconfined) and n = 12 (leaky).
bool stehfest_coefficients(int n, double v[]);

}  // namespace wellsol
