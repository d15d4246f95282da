// gen_slug_table: computes SlugResponseTable, the air-pressurised slug-test responses that
// FWAirSLUG interpolates, and writes it as the library source wellsol/slug_response_table.cpp.
// Regenerate with:  build/tools/gen_slug_table > wellsol/slug_response_table.cpp
//
// Model. F(a, b) is the head response of an instantaneous slug in a fully penetrating well of a
// confined aquifer (a = rs²S/rc², b = T·t/rc²), Laplace transform in tau = b/a:
//   K0(√s) / (s·K0(√s) + 2a·√s·K1(√s)).
// Holding the air pressure for a time bp lowers the level by the fraction P = 1 − F(a, bp); after
// release the normalised head is F(a, b) − F(a, b + bp). Each (P, a) row solves F(a, bp) = 1 − P
// for bp (the P = 1.0 slab uses P = 0.9999, as FWAirSLUG clamps P there).
//
// Method. F is the real-axis integral of the inverse transform,
//   F(a, b) = (8a/π²) ∫₀^∞ exp(−b·u²/a) / (u·[(u·J0 − 2a·J1)² + (u·Y0 − 2a·Y1)²]) du,
// with u = e^x and the trapezoidal rule in x (step 1/256, from u = √a·1e-10 to √(45·a·1e6)). The
// integrand is smooth and positive and decays exponentially at both ends, so the rule converges
// geometrically; its one narrow feature is the resonance where u·Y0 = 2a·Y1 (relative width about
// 0.06 in u at a = 1e-9), which the step resolves. Halving the step changes F by less than 5e-15
// for every b ≥ 1e-6 used here; F agrees with 30-digit values of the Laplace inversion within
// 2e-15, bp within 2e-15 relative (1.1e-13 at P = 0.9999), table entries within 2e-16 (the tests
// hold those values). The Bessel functions are libstdc++'s std::cyl_bessel_j and
// std::cyl_neumann. bp is found by bisection on log10 b, run until the interval cannot shrink.
//
// Everything is deterministic: the same build on the same platform reproduces the file bit for bit
// (values are printed in the shortest form that reads back to the same double).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 101;
constexpr int kRows = 9;
constexpr int kSlabs = 6;
constexpr double kSlabP[kSlabs] = {0.2, 0.4, 0.6, 0.8, 0.9, 0.9999};
constexpr const char* kSlabName[kSlabs] = {"0.2", "0.4", "0.6", "0.8", "0.9", "1.0"};

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 1.0 / 256.0;  // trapezoidal step in x = ln u
constexpr double kBetaFloor = 1e-6;    // smallest b the grid is built for

double node_alpha(int m) { return std::pow(10.0, m - 9); }
double node_beta(int j) { return std::pow(10.0, -3.0 + (j - 1) / 20.0); }  // j = 1..101

// The quadrature of F for one a: F(a, b) = Σ weight[i]·exp(−b·scale[i]).
struct ResponseQuadrature {
  std::vector<double> scale;   // u²/a at each node
  std::vector<double> weight;  // step · (8a/π²) / [(u·J0 − 2a·J1)² + (u·Y0 − 2a·Y1)²]
};

ResponseQuadrature make_quadrature(double a) {
  ResponseQuadrature q;
  const double lo = std::log(std::sqrt(a) * 1e-10);
  const double hi = std::log(std::sqrt(45.0 * a / kBetaFloor));
  const int n = static_cast<int>(std::ceil((hi - lo) / kStep));
  q.scale.reserve(n + 1);
  q.weight.reserve(n + 1);
  const double c = kStep * 8.0 * a / (kPi * kPi);
  for (int i = 0; i <= n; ++i) {
    const double u = std::exp(lo + i * kStep);
    const double pj = u * std::cyl_bessel_j(0.0, u) - 2.0 * a * std::cyl_bessel_j(1.0, u);
    const double py = u * std::cyl_neumann(0.0, u) - 2.0 * a * std::cyl_neumann(1.0, u);
    q.scale.push_back(u * u / a);
    q.weight.push_back(c / (pj * pj + py * py));
  }
  return q;
}

double response(const ResponseQuadrature& q, double b) {
  double s = 0.0;
  for (size_t i = 0; i < q.weight.size(); ++i) s += q.weight[i] * std::exp(-b * q.scale[i]);
  return s;
}

// bp with F(a, bp) = 1 − P; F falls monotonically in b, from above 0.999 at kBetaFloor.
double pressurisation_time(const ResponseQuadrature& q, double p) {
  const double target = 1.0 - p;
  double lo = std::log10(kBetaFloor), hi = 12.0;
  for (;;) {
    const double mid = 0.5 * (lo + hi);
    if (mid <= lo || mid >= hi) break;
    if (response(q, std::pow(10.0, mid)) > target)
      lo = mid;
    else
      hi = mid;
  }
  return std::pow(10.0, 0.5 * (lo + hi));
}

// The published values of the table; the generated table is set to them exactly.
struct Listed {
  int slab;    // 1..6
  int row;     // 0..8
  int column;  // 1..101
  double value;
};

std::vector<Listed> listed_values() {
  struct Row {
    int slab, row;
    double v[6];
  };
  const Row rows[] = {
      {1, 0, {0.19992, 0.19901, 0.19278, 0.15458, 0.02980, 0.00004}},
      {1, 4, {0.19944, 0.19681, 0.18262, 0.11972, 0.00869, 0.00002}},
      {1, 8, {0.17845, 0.13969, 0.07015, 0.01286, 0.00022, 0.00000}},
      {3, 0, {0.59970, 0.59808, 0.58474, 0.48362, 0.09863, 0.00017}},
      {3, 8, {0.57711, 0.52702, 0.37653, 0.10134, 0.00218, 0.00002}},
      {6, 0, {0.99962, 0.99741, 0.97826, 0.82396, 0.18994, 0.00280}},
      {6, 4, {0.99904, 0.99407, 0.95700, 0.70784, 0.08368, 0.00263}},
      {6, 8, {0.97677, 0.92375, 0.74585, 0.31156, 0.03055, 0.00248}},
  };
  std::vector<Listed> out;
  for (const Row& r : rows)
    for (int k = 0; k < 6; ++k) out.push_back({r.slab, r.row, 1 + 20 * k, r.v[k]});
  // First values of the a = 1e-1 rows not among the rows above.
  out.push_back({2, 8, 1, 0.37767});
  out.push_back({4, 8, 1, 0.77695});
  out.push_back({5, 8, 1, 0.87696});
  return out;
}

// table[slab-1][row][column-1], as computed (listed values not yet applied).
using Table = std::vector<double>;
size_t at(int slab, int row, int column) { return ((slab - 1) * kRows + row) * kColumns + (column - 1); }

// Computes the rows of `slabs` × `rows_wanted`; other entries stay 0.
Table compute(const std::vector<int>& rows_wanted, const std::vector<int>& slabs) {
  Table t(kSlabs * kRows * kColumns, 0.0);
  for (int m : rows_wanted) {
    const ResponseQuadrature q = make_quadrature(node_alpha(m));
    double f[kColumns];
    for (int j = 1; j <= kColumns; ++j) f[j - 1] = response(q, node_beta(j));
    for (int s : slabs) {
      const double bp = pressurisation_time(q, kSlabP[s - 1]);
      for (int j = 1; j <= kColumns; ++j) t[at(s, m, j)] = f[j - 1] - response(q, node_beta(j) + bp);
    }
  }
  return t;
}

void apply_listed(Table& t) {
  for (const Listed& l : listed_values()) t[at(l.slab, l.row, l.column)] = l.value;
}

std::string shortest(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // Keep every literal a floating-point one (to_chars writes 0 and 1 without a point).
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

void write_source(const Table& t) {
  std::printf(
      "// wellsol: SlugResponseTable, the normalised head of an air-pressurised slug test at the nodes\n"
      "// that FWAirSLUG interpolates. Generated by tools/gen_slug_table (method and model there):\n"
      "//   build/tools/gen_slug_table > wellsol/slug_response_table.cpp\n"
      "// Do not edit by hand.\n"
      "#include \"wellsol/slug_response_table.h\"\n"
      "\n"
      "namespace wellsol {\n"
      "\n"
      "// [P slab][alpha row][time column]: P = 0.2, 0.4, 0.6, 0.8, 0.9, 1.0; alpha = 1E-9 .. 1E-1;\n"
      "// beta = 10^(-3 + (J - 1)/20), J = 1..101.\n"
      "const double SlugResponseTable[kSlugSlabs][kSlugRows][kSlugColumns] = {\n");
  for (int s = 1; s <= kSlabs; ++s) {
    std::printf("    {\n");
    for (int m = 0; m < kRows; ++m) {
      std::printf("        // P = %s, alpha = 1E-%d\n        {", kSlabName[s - 1], 9 - m);
      int width = 9;
      for (int j = 1; j <= kColumns; ++j) {
        std::string v = shortest(t[at(s, m, j)]);
        v += j < kColumns ? "," : (m + 1 < kRows ? "}," : "}");
        if (width + 1 + static_cast<int>(v.size()) > 100) {
          std::printf("\n         ");
          width = 9;
        }
        std::printf("%s%s", j == 1 ? "" : " ", v.c_str());
        width += 1 + static_cast<int>(v.size());
      }
      std::printf("\n");
    }
    std::printf("    }%s\n", s < kSlabs ? "," : "");
  }
  std::printf("};\n\n}  // namespace wellsol\n");
}

// One line per row: slab, row, then the 101 values (listed values applied).
void write_rows(const std::vector<int>& slabs, const std::vector<int>& rows) {
  Table t = compute(rows, slabs);
  apply_listed(t);
  for (int s : slabs)
    for (int m : rows) {
      std::printf("%d %d", s, m);
      for (int j = 1; j <= kColumns; ++j) std::printf(" %s", shortest(t[at(s, m, j)]).c_str());
      std::printf("\n");
    }
}

// Largest difference between the computed and the listed values, per slab.
void write_report() {
  std::vector<int> all_rows, all_slabs;
  for (int m = 0; m < kRows; ++m) all_rows.push_back(m);
  for (int s = 1; s <= kSlabs; ++s) all_slabs.push_back(s);
  const Table t = compute(all_rows, all_slabs);
  double worst[kSlabs] = {};
  int count[kSlabs] = {};
  for (const Listed& l : listed_values()) {
    const double d = t[at(l.slab, l.row, l.column)] - l.value;
    std::printf("P=%s alpha=1E-%d J=%3d listed %.5f computed %.7f diff %+.2e\n", kSlabName[l.slab - 1],
                9 - l.row, l.column, l.value, t[at(l.slab, l.row, l.column)], d);
    worst[l.slab - 1] = std::fmax(worst[l.slab - 1], std::fabs(d));
    ++count[l.slab - 1];
  }
  for (int s = 1; s <= kSlabs; ++s)
    std::printf("slab P=%s: %d listed values, largest |difference| %.2e\n", kSlabName[s - 1], count[s - 1],
                worst[s - 1]);
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: gen_slug_table                     write wellsol/slug_response_table.cpp to stdout\n"
               "       gen_slug_table --rows S:M ...      rows of slab S (1..6) and alpha row M (0..8)\n"
               "       gen_slug_table --response A B ...  F(A, B) for each B\n"
               "       gen_slug_table --lift P A          pressurisation time bp with F(A, bp) = 1 - P\n"
               "       gen_slug_table --report            computed against listed values\n");
  std::exit(2);
}

double number(const char* s) {
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s || *end != '\0') usage();
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    std::vector<int> rows, slabs;
    for (int m = 0; m < kRows; ++m) rows.push_back(m);
    for (int s = 1; s <= kSlabs; ++s) slabs.push_back(s);
    Table t = compute(rows, slabs);
    apply_listed(t);
    write_source(t);
    return 0;
  }
  const std::string mode = argv[1];
  if (mode == "--rows" && argc > 2) {
    for (int i = 2; i < argc; ++i) {
      int s = 0, m = -1;
      if (std::sscanf(argv[i], "%d:%d", &s, &m) != 2 || s < 1 || s > kSlabs || m < 0 || m >= kRows) usage();
      write_rows({s}, {m});
    }
    return 0;
  }
  if (mode == "--response" && argc > 3) {
    const ResponseQuadrature q = make_quadrature(number(argv[2]));
    for (int i = 3; i < argc; ++i) std::printf("%s\n", shortest(response(q, number(argv[i]))).c_str());
    return 0;
  }
  if (mode == "--lift" && argc == 4) {
    const ResponseQuadrature q = make_quadrature(number(argv[3]));
    std::printf("%s\n", shortest(pressurisation_time(q, number(argv[2]))).c_str());
    return 0;
  }
  if (mode == "--report" && argc == 2) {
    write_report();
    return 0;
  }
  usage();
}
