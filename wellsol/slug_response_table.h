// wellsol: SlugResponseTable, the precomputed slug-test responses that FWAirSLUG interpolates.
// The data live in slug_response_table.cpp, written by tools/gen_slug_table (model and method
// there); the library never computes them.
#pragma once

namespace wellsol {

constexpr int kSlugSlabs = 6;     // P = 0.2, 0.4, 0.6, 0.8, 0.9, 1.0
constexpr int kSlugRows = 9;      // alpha = 10^(m - 9), m = 0..8
constexpr int kSlugColumns = 101; // beta = 10^(-3 + (J - 1)/20), J = 1..101

// Normalised head at each node, indexed [slab][m][J - 1] (time fastest, then alpha, then P).
extern const double SlugResponseTable[kSlugSlabs][kSlugRows][kSlugColumns];

}  // namespace wellsol
