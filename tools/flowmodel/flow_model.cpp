// The fixture flow model: finite-difference conductances, a Jacobi-preconditioned conjugate-
// gradient solve per time step (backward Euler in time), the cell-by-cell budget of the solution,
// and the writers of the discretization, head and budget files.
#include "tools/flowmodel/flow_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "common/little_endian.h"
#include "common/units.h"

namespace flowmodel {

namespace {

// Builds a block-shaped groundwater model from a recipe, solves it step by step and writes its
// grid, heads and flows. write_model drives the work: make_grid settles spacing, elevations and
// cell status, conductances derives the links between cells, and one Solver advances the head
// vector in place. The budget is then computed from the same conductances, storage factors and
// cell tests that formed the equations, so both must change together. Throughout, a status above 0
// means a variable head, below 0 a constant head, and 0 an inactive cell.
struct Grid {
  int32_t nc, nr, nl;
  std::vector<double> delr, delc, top, bot;  // top/bot per layer
  std::vector<int32_t> ib;
  size_t cell(int32_t j, int32_t i, int32_t k) const {
    // Turns 1-based column, row and layer into a 0-based index with the column running fastest:
    // with nc = 10 and nr = 5, cell(3, 2, 2) is 2 + 10 * (1 + 5 * 1) = 62.
    return static_cast<size_t>(j - 1) + static_cast<size_t>(nc) * (static_cast<size_t>(i - 1) + static_cast<size_t>(nr) * static_cast<size_t>(k - 1));
  }
  size_t cells() const { return static_cast<size_t>(nc) * static_cast<size_t>(nr) * static_cast<size_t>(nl); }
};

Grid make_grid(const ModelRecipe& s) {
  // This comes before any vector is sized, since a negative count cast to size_t would ask for an
  // enormous one.
  if (s.ncol < 1 || s.nrow < 1 || s.nlay < 1) throw std::invalid_argument("flow model: empty grid");
  Grid g{s.ncol, s.nrow, s.nlay, s.delr, s.delc, {}, {}, ibound(s)};
  if (g.delr.empty()) g.delr.assign(static_cast<size_t>(s.ncol), s.cell_size);
  if (g.delc.empty()) g.delc.assign(static_cast<size_t>(s.nrow), s.cell_size);
  // Later code indexes the widths by column and row without a check, so their lengths must be
  // settled here.
  if (g.delr.size() != static_cast<size_t>(s.ncol) || g.delc.size() != static_cast<size_t>(s.nrow))
    throw std::invalid_argument("flow model: DELR/DELC sizes");
  std::vector<double> botm = s.botm;
  // Without given bottoms the layers share the height from top down to 0 equally: top = 30 with 3
  // layers gives bottoms 20, 10 and 0.
  if (botm.empty())
    for (int32_t k = 1; k <= s.nlay; ++k) botm.push_back(s.top * (1.0 - static_cast<double>(k) / s.nlay));
  if (botm.size() != static_cast<size_t>(s.nlay)) throw std::invalid_argument("flow model: BOTM size");
  // Each layer starts where the one above ends, so top and bot leave no gaps between layers.
  double t = s.top;
  for (double b : botm) {
    g.top.push_back(t);
    g.bot.push_back(b);
    t = b;
  }
  return g;
}

// Conductances between neighbours: cr(J) between columns J and J+1, cc(I) between rows I and I+1,
// cv(K) between layers K and K+1 (0 when either cell is inactive).
struct Conductance {
  // Each vector has one entry per cell, and a link is stored at the lower-indexed cell of its
  // pair. The link from cell a back to its western neighbour is therefore cr[a - 1], not cr[a].
  std::vector<double> cr, cc, cv;
};

Conductance conductances(const ModelRecipe& s, const Grid& g) {
  Conductance c;
  const size_t n = g.cells();
  c.cr.assign(n, 0.0);
  c.cc.assign(n, 0.0);
  c.cv.assign(n, 0.0);
  for (int32_t k = 1; k <= g.nl; ++k) {
    // The full layer thickness is used whatever the head, so the conductances do not depend on the
    // solution and are computed once per model.
    const double thk = g.top[static_cast<size_t>(k - 1)] - g.bot[static_cast<size_t>(k - 1)];
    const double t = s.hk * thk;
    for (int32_t i = 1; i <= g.nr; ++i)
      for (int32_t j = 1; j <= g.nc; ++j) {
        const size_t a = g.cell(j, i, k);
        if (g.ib[a] == 0) continue;
        const double dr = g.delr[static_cast<size_t>(j - 1)], dc = g.delc[static_cast<size_t>(i - 1)];
        // The two half cells act in series. With t = 10 and all widths 100 this is 2 * 100 * 10 *
        // 10 / (1000 + 1000) = 10. A constant-head neighbour counts as active here.
        if (j < g.nc && g.ib[g.cell(j + 1, i, k)] != 0)
          c.cr[a] = 2.0 * dc * t * t / (t * g.delr[static_cast<size_t>(j)] + t * dr);
        if (i < g.nr && g.ib[g.cell(j, i + 1, k)] != 0)
          c.cc[a] = 2.0 * dr * t * t / (t * g.delc[static_cast<size_t>(i)] + t * dc);
        if (k < g.nl && g.ib[g.cell(j, i, k + 1)] != 0) {
          const double thk2 = g.top[static_cast<size_t>(k)] - g.bot[static_cast<size_t>(k)];
          // The resistances of the two half thicknesses add up: a 100 by 100 cell between layers
          // 10 thick with vk = 1 gives 10000 / (5 + 5) = 1000.
          c.cv[a] = dr * dc / (0.5 * thk / s.vk + 0.5 * thk2 / s.vk);
        }
      }
  }
  return c;
}

// One time step's sources: well rates per cell, recharge, boundary, storage.
struct StepTerms {
  std::vector<double> wells;  // per cell
  double dt = 0.0;            // 0: steady state
};

struct Solver {
  // These are references, so the recipe, grid and conductances must outlive the solver. The
  // vectors below are refilled by each solve and carry nothing from one step to the next.
  const ModelRecipe& s;
  const Grid& g;
  const Conductance& c;
  std::vector<double> diag, rhs, r, z, p, q;

  Solver(const ModelRecipe& recipe, const Grid& grid, const Conductance& cond) : s(recipe), g(grid), c(cond) {}

  double area(size_t a) const {
    const int32_t nc = g.nc, nr = g.nr;
    // Reverses Grid::cell to 0-based column and row: with nc = 10 and nr = 5, index 62 gives j = 2
    // and i = 6 % 5 = 1.
    const size_t j = a % static_cast<size_t>(nc), i = (a / static_cast<size_t>(nc)) % static_cast<size_t>(nr);
    return g.delr[j] * g.delc[i];
  }
  double storage(size_t a, double dt) const {
    // Steady state is passed as dt = 0; returning here drops the storage term and avoids the
    // division by dt.
    if (dt <= 0.0) return 0.0;
    const size_t k = a / (static_cast<size_t>(g.nc) * static_cast<size_t>(g.nr));
    return s.ss * (g.top[k] - g.bot[k]) * area(a) / dt;
  }
  // The boundary lies on the last column of the top layer. ibound makes that column constant head
  // unless the recipe asks for West, so only then can such cells exist.
  bool ghb_cell(size_t a) const {
    return s.ghb && g.ib[a] > 0 && a % static_cast<size_t>(g.nc) == static_cast<size_t>(g.nc - 1) &&
           a < static_cast<size_t>(g.nc) * static_cast<size_t>(g.nr);
  }
  // Recharge enters the top layer only; where the top cell is inactive or constant head it is not
  // handed to the layer below.
  bool rch_cell(size_t a) const { return s.recharge != 0.0 && g.ib[a] > 0 && a < static_cast<size_t>(g.nc) * static_cast<size_t>(g.nr); }

  // y = A x over the variable-head cells (x of other cells ignored).
  void apply(const std::vector<double>& x, std::vector<double>& y) const {
    const size_t n = g.cells(), nc = static_cast<size_t>(g.nc), layer = nc * static_cast<size_t>(g.nr);
    for (size_t a = 0; a < n; ++a) {
      if (g.ib[a] <= 0) {
        // Zeros here keep constant-head and inactive cells out of the dot products in solve, which
        // run over the whole vector.
        y[a] = 0.0;
        continue;
      }
      double v = diag[a] * x[a];
      // A constant-head neighbour is skipped because solve has already moved its known
      // contribution to the right-hand side.
      auto off = [&](size_t b, double cond) {
        if (cond != 0.0 && g.ib[b] > 0) v -= cond * x[b];
      };
      // The position tests stop a row end from linking to the start of the next row, and the last
      // row of a layer to the first row of the next layer. They also keep the index from running
      // below 0.
      if (a % nc != 0) off(a - 1, c.cr[a - 1]);
      if (a % nc != nc - 1) off(a + 1, c.cr[a]);
      if ((a / nc) % static_cast<size_t>(g.nr) != 0) off(a - nc, c.cc[a - nc]);
      if ((a / nc) % static_cast<size_t>(g.nr) != static_cast<size_t>(g.nr - 1)) off(a + nc, c.cc[a]);
      if (a >= layer) off(a - layer, c.cv[a - layer]);
      if (a + layer < n) off(a + layer, c.cv[a]);
      y[a] = v;
    }
  }

  // Solves for h (in/out: the start values; constant-head and inactive entries are kept).
  void solve(std::vector<double>& h, const std::vector<double>& hold, const StepTerms& st) {
    const size_t n = g.cells(), nc = static_cast<size_t>(g.nc), layer = nc * static_cast<size_t>(g.nr);
    diag.assign(n, 0.0);
    rhs.assign(n, 0.0);
    double scale = 0.0;
    for (size_t a = 0; a < n; ++a) {
      if (g.ib[a] <= 0) continue;
      // A positive well rate adds water, so it enters the right-hand side unchanged.
      double d = 0.0, b = st.wells[a];
      auto nb = [&](size_t o, double cond) {
        if (cond == 0.0) return;
        // The conductance goes on the diagonal for both kinds of active neighbour; only a constant
        // head, being known, also adds cond * h to the right-hand side.
        d += cond;
        if (g.ib[o] < 0) b += cond * h[o];
      };
      if (a % nc != 0) nb(a - 1, c.cr[a - 1]);
      if (a % nc != nc - 1) nb(a + 1, c.cr[a]);
      if ((a / nc) % static_cast<size_t>(g.nr) != 0) nb(a - nc, c.cc[a - nc]);
      if ((a / nc) % static_cast<size_t>(g.nr) != static_cast<size_t>(g.nr - 1)) nb(a + nc, c.cc[a]);
      if (a >= layer) nb(a - layer, c.cv[a - layer]);
      if (a + layer < n) nb(a + layer, c.cv[a]);
      if (ghb_cell(a)) {
        // The inflow ghb_cond * (stage - h) is split: the part with the unknown h goes to the
        // diagonal, the known part to the right-hand side.
        d += s.ghb_cond;
        b += s.ghb_cond * s.ghb_stage;
      }
      if (rch_cell(a)) b += s.recharge * area(a);
      // Backward Euler splits the storage change sc * (h - hold) the same way. In steady state sc
      // is 0 and hold has no influence.
      const double sc = storage(a, st.dt);
      d += sc;
      b += sc * hold[a];
      diag[a] = d;
      rhs[a] = b;
      scale = std::max(scale, std::fabs(b));
    }
    // The floor keeps the closure threshold above zero when the whole right-hand side is 0.
    scale = std::max(scale, 1.0e-30);
    r.assign(n, 0.0);
    z.assign(n, 0.0);
    p.assign(n, 0.0);
    q.assign(n, 0.0);
    // The iteration starts from the residual of the incoming heads, so a good start, such as the
    // previous step's result, shortens it.
    apply(h, q);
    double rz = 0.0;
    for (size_t a = 0; a < n; ++a) {
      if (g.ib[a] <= 0) continue;
      r[a] = rhs[a] - q[a];
      // A variable-head cell with no links, boundary or storage has a zero diagonal; z = 0 avoids
      // the division and leaves its head at the start value.
      z[a] = diag[a] > 0.0 ? r[a] / diag[a] : 0.0;
      p[a] = z[a];
      rz += r[a] * z[a];
    }
    for (int32_t it = 0; it < s.max_iterations; ++it) {
      double rmax = 0.0;
      for (size_t a = 0; a < n; ++a) rmax = std::max(rmax, std::fabs(r[a]));
      // Closure is relative to the largest right-hand side entry. Testing before the update lets
      // heads that already satisfy the equations pass through unchanged.
      if (rmax <= s.closure * scale) break;
      apply(p, q);
      double pq = 0.0;
      for (size_t a = 0; a < n; ++a) pq += p[a] * q[a];
      // With no curvature along p there is no step length to compute, and alpha would divide by
      // zero.
      if (pq == 0.0) break;
      const double alpha = rz / pq;
      double rz2 = 0.0;
      for (size_t a = 0; a < n; ++a) {
        if (g.ib[a] <= 0) continue;
        h[a] += alpha * p[a];
        r[a] -= alpha * q[a];
        z[a] = diag[a] > 0.0 ? r[a] / diag[a] : 0.0;
        rz2 += r[a] * z[a];
      }
      // This ratio makes the next direction conjugate to the last one; it needs the old rz, so rz
      // is replaced only afterwards.
      const double beta = rz2 / rz;
      rz = rz2;
      for (size_t a = 0; a < n; ++a) p[a] = z[a] + beta * p[a];
    }
  }
};

// Little-endian writer onto one open stream unit.
struct Out {
  common::UnitFile& f;
  // Values collect here and reach the file only on flush, so each record must end with one.
  std::vector<unsigned char> buf;
  void i32(int32_t v) {
    unsigned char b[4];
    common::put_le_i32(b, v);
    buf.insert(buf.end(), b, b + 4);
  }
  void f32(float v) {
    unsigned char b[4];
    common::put_le_f32(b, v);
    buf.insert(buf.end(), b, b + 4);
  }
  void text(const std::string& s, size_t w) {
    // Labels have a fixed width: a shorter text is padded with blanks on the right and a longer
    // one is cut.
    for (size_t m = 0; m < w; ++m) buf.push_back(static_cast<unsigned char>(m < s.size() ? s[m] : ' '));
  }
  void floats(const std::vector<float>& v) {
    for (float x : v) f32(x);
  }
  void flush() {
    f.write_bytes(buf.data(), buf.size());
    buf.clear();
  }
};

std::string num(double v) {
  char b[64];
  // to_chars without a precision gives the shortest text that reads back as the same double,
  // independent of the locale.
  auto res = std::to_chars(b, b + sizeof b, v);
  return std::string(b, res.ptr);
}

void write_dis(const ModelRecipe& s, const Grid& g, common::UnitFile& f) {
  f.write_line("# generated confined flow model");
  f.write_line(std::to_string(s.nlay) + " " + std::to_string(s.nrow) + " " + std::to_string(s.ncol) + " " +
               std::to_string(s.periods.size()) + " 4 2   NLAY NROW NCOL NPER ITMUNI LENUNI");
  std::string cbd;
  // One zero per layer declares no confining bed beneath it, in line with make_grid, where layers
  // touch.
  for (int32_t k = 0; k < s.nlay; ++k) cbd += "0 ";
  f.write_line(cbd + "  LAYCBD");
  auto widths = [&](const std::vector<double>& w, const char* name) {
    // w[0] exists because make_grid refuses empty grids and wrong lengths.
    bool uniform = std::all_of(w.begin(), w.end(), [&](double x) { return x == w[0]; });
    if (uniform) {
      f.write_line("CONSTANT " + num(w[0]) + "   " + name);
      return;
    }
    f.write_line(std::string("INTERNAL 1.0 (FREE) -1   ") + name);
    std::string line;
    for (size_t m = 0; m < w.size(); ++m) {
      line += num(w[m]) + " ";
      // Ten values go on a line, and the last line takes the rest: 23 widths give lines of 10, 10
      // and 3.
      if (m % 10 == 9 || m + 1 == w.size()) {
        f.write_line(line);
        line.clear();
      }
    }
  };
  widths(g.delr, "DELR");
  widths(g.delc, "DELC");
  f.write_line("CONSTANT " + num(s.top) + "   TOP");
  for (int32_t k = 0; k < s.nlay; ++k)
    f.write_line("CONSTANT " + num(g.bot[static_cast<size_t>(k)]) + "   BOTM layer " + std::to_string(k + 1));
  for (const StressPeriod& p : s.periods)
    f.write_line(num(p.perlen) + " " + std::to_string(p.nstp) + " " + num(p.tsmult) + (p.steady ? " SS" : " TR"));
}

double step_length(const StressPeriod& p, int32_t kstp) {
  // Equal steps need their own case, because the geometric formula below would be 0 / 0.
  if (p.tsmult == 1.0) return p.perlen / p.nstp;
  // The first step is chosen so that the geometric series adds up to perlen: 70 in 3 steps with a
  // multiplier of 2 starts at 70 * (1 - 2) / (1 - 8) = 10, followed by 20 and 40.
  double d = p.perlen * (1.0 - p.tsmult) / (1.0 - std::pow(p.tsmult, p.nstp));
  for (int32_t m = 1; m < kstp; ++m) d *= p.tsmult;
  return d;
}

}  // namespace

std::vector<int32_t> ibound(const ModelRecipe& s) {
  std::vector<int32_t> ib(static_cast<size_t>(s.ncol) * static_cast<size_t>(s.nrow) * static_cast<size_t>(s.nlay), 1);
  using CH = ModelRecipe::ConstantHead;
  for (size_t a = 0; a < ib.size(); ++a) {
    const int32_t j = static_cast<int32_t>(a % static_cast<size_t>(s.ncol)) + 1;
    const int32_t i = static_cast<int32_t>((a / static_cast<size_t>(s.ncol)) % static_cast<size_t>(s.nrow)) + 1;
    const bool east = j == s.ncol && s.constant_head != CH::West;
    const bool edge = s.constant_head == CH::Edges && (i == 1 || i == s.nrow);
    // The first column is constant head in every layer under each setting; the last column joins
    // it except for West, and the first and last rows only for Edges.
    if (j == 1 || east || edge) ib[a] = -1;
  }
  // Inactive cells are applied last, so they override a constant head at the same place. The range
  // check must precede the index arithmetic.
  for (const auto& c : s.inactive) {
    if (c[0] < 1 || c[0] > s.ncol || c[1] < 1 || c[1] > s.nrow || c[2] < 1 || c[2] > s.nlay)
      throw std::invalid_argument("flow model: inactive cell outside the grid");
    ib[static_cast<size_t>(c[0] - 1) + static_cast<size_t>(s.ncol) * (static_cast<size_t>(c[1] - 1) + static_cast<size_t>(s.nrow) * static_cast<size_t>(c[2] - 1))] = 0;
  }
  return ib;
}

Files write_model(const ModelRecipe& s, const std::string& dir, const std::string& base) {
  // The grid is built before any file is opened, so a recipe it rejects leaves no files behind.
  const Grid g = make_grid(s);
  const Conductance c = conductances(s, g);
  Files files{dir + "/" + base + ".dis", dir + "/" + base + ".hds", dir + "/" + base + ".cbc"};
  common::UnitTable units;
  if (!units.open(1, files.dis, common::OpenStatus::New, common::Form::Text) ||
      !units.open(2, files.heads, common::OpenStatus::New, common::Form::Stream) ||
      !units.open(3, files.budget, common::OpenStatus::New, common::Form::Stream))
    throw std::runtime_error("flow model: cannot create the files in " + dir);
  write_dis(s, g, units.at(1));
  Out hds{units.at(2), {}};
  Out cbc{units.at(3), {}};

  const size_t n = g.cells(), layer = static_cast<size_t>(g.nc) * static_cast<size_t>(g.nr);
  // ch_head serves both as the fixed head and as the first guess elsewhere. solve leaves
  // constant-head and inactive entries alone, so the values set here, hnoflo included, reappear in
  // each head record.
  std::vector<double> h(n, s.ch_head), hold;
  for (size_t a = 0; a < n; ++a) {
    if (g.ib[a] == 0) {
      h[a] = s.hnoflo;
    } else if (s.constant_head == ModelRecipe::ConstantHead::WestEast &&
               a % static_cast<size_t>(g.nc) == static_cast<size_t>(g.nc - 1)) {
      h[a] = s.ch_head_east;
    }
  }
  Solver solver(s, g, c);
  // This looks at all periods, so a model with wells in one period writes a WELLS term in every
  // step, with zero rates or an empty list where none apply.
  const bool any_wells = std::any_of(s.periods.begin(), s.periods.end(), [](const StressPeriod& p) { return !p.wells.empty(); });
  std::vector<float> arr(n);
  double total = 0.0;
  for (size_t per = 0; per < s.periods.size(); ++per) {
    const StressPeriod& p = s.periods[per];
    StepTerms st;
    st.wells.assign(n, 0.0);
    for (const Well& w : p.wells) {
      const size_t a = g.cell(w.j, w.i, w.k);
      // Wells sharing a cell add up. Those in constant-head or inactive cells are dropped, and the
      // budget list below applies the same test.
      if (g.ib[a] > 0) st.wells[a] += w.q;
    }
    double pertim = 0.0;
    for (int32_t kstp = 1; kstp <= p.nstp; ++kstp) {
      const double dt = step_length(p, kstp);
      // The solver sees dt = 0 for a steady period, while the written times still advance by the
      // real step length.
      st.dt = p.steady ? 0.0 : dt;
      pertim += dt;
      total += dt;
      // solve overwrites h, and the storage term of the budget needs the heads from before the
      // step.
      hold = h;
      solver.solve(h, hold, st);
      const int32_t kper = static_cast<int32_t>(per) + 1;

      // Heads, one record per layer.
      for (int32_t k = 1; k <= g.nl; ++k) {
        hds.i32(kstp);
        hds.i32(kper);
        hds.f32(static_cast<float>(pertim));
        hds.f32(static_cast<float>(total));
        hds.text("            HEAD", 16);
        hds.i32(g.nc);
        hds.i32(g.nr);
        hds.i32(k);
        for (size_t a = layer * static_cast<size_t>(k - 1); a < layer * static_cast<size_t>(k); ++a)
          hds.f32(static_cast<float>(h[a]));
        hds.flush();
      }

      // Budget terms.
      auto header = [&](const char* name, int32_t method) {
        cbc.i32(kstp);
        cbc.i32(kper);
        cbc.text(name, 16);
        cbc.i32(g.nc);
        cbc.i32(g.nr);
        if (s.compact) {
          // In the compact form the negative layer count tells a reader that the method code and
          // the three times follow.
          cbc.i32(-g.nl);
          cbc.i32(method);
          cbc.f32(static_cast<float>(dt));
          cbc.f32(static_cast<float>(pertim));
          cbc.f32(static_cast<float>(total));
        } else {
          cbc.i32(g.nl);
        }
      };
      auto array_term = [&](const char* name) {
        header(name, 1);
        cbc.floats(arr);
        cbc.flush();
      };
      auto flow = [&](size_t a, size_t b, double cond) {
        // Flow is positive from a to b. The zero conductance test also keeps the hnoflo value of
        // inactive cells out of the difference, and flow between two constant heads is left out.
        if (cond == 0.0 || (g.ib[a] < 0 && g.ib[b] < 0)) return 0.0;
        return cond * (h[a] - h[b]);
      };
      if (!p.steady) {
        // Storage is positive where the head falls and water is released: a factor of 5 and a drop
        // from 10 to 9.8 give 1.
        for (size_t a = 0; a < n; ++a)
          arr[a] = g.ib[a] > 0 ? static_cast<float>(solver.storage(a, dt) * (hold[a] - h[a])) : 0.0f;
        array_term("         STORAGE");
      }
      // Constant head: the flow from each constant-head cell into its variable-head neighbours.
      std::fill(arr.begin(), arr.end(), 0.0f);
      std::vector<std::pair<int32_t, float>> chd;
      for (int32_t k = 1; k <= g.nl; ++k)
        for (int32_t i = 1; i <= g.nr; ++i)
          for (int32_t j = 1; j <= g.nc; ++j) {
            const size_t a = g.cell(j, i, k);
            if (g.ib[a] >= 0) continue;
            double q = 0.0;
            if (j > 1) q += flow(a, a - 1, c.cr[a - 1]);
            if (j < g.nc) q += flow(a, a + 1, c.cr[a]);
            if (i > 1) q += flow(a, a - static_cast<size_t>(g.nc), c.cc[a - static_cast<size_t>(g.nc)]);
            if (i < g.nr) q += flow(a, a + static_cast<size_t>(g.nc), c.cc[a]);
            if (k > 1) q += flow(a, a - layer, c.cv[a - layer]);
            if (k < g.nl) q += flow(a, a + layer, c.cv[a]);
            arr[a] = static_cast<float>(q);
            // Every constant-head cell is listed, even with zero flow; node numbers in the file
            // start at 1.
            chd.emplace_back(static_cast<int32_t>(a) + 1, static_cast<float>(q));
          }
      if (s.compact) {
        header("   CONSTANT HEAD", 2);
        cbc.i32(static_cast<int32_t>(chd.size()));
        for (auto& [node, q] : chd) {
          cbc.i32(node);
          cbc.f32(q);
        }
        cbc.flush();
      } else {
        array_term("   CONSTANT HEAD");
      }
      // A grid one column wide has no right faces, so the term is omitted; the row and layer terms
      // follow the same rule.
      if (g.nc > 1) {
        for (size_t a = 0; a < n; ++a)
          arr[a] = a % static_cast<size_t>(g.nc) == static_cast<size_t>(g.nc - 1) ? 0.0f : static_cast<float>(flow(a, a + 1, c.cr[a]));
        array_term("FLOW RIGHT FACE ");
      }
      if (g.nr > 1) {
        for (size_t a = 0; a < n; ++a)
          arr[a] = (a / static_cast<size_t>(g.nc)) % static_cast<size_t>(g.nr) == static_cast<size_t>(g.nr - 1)
                       ? 0.0f
                       : static_cast<float>(flow(a, a + static_cast<size_t>(g.nc), c.cc[a]));
        array_term("FLOW FRONT FACE ");
      }
      if (g.nl > 1) {
        for (size_t a = 0; a < n; ++a) arr[a] = a + layer < n ? static_cast<float>(flow(a, a + layer, c.cv[a])) : 0.0f;
        array_term("FLOW LOWER FACE ");
      }
      if (any_wells) {
        if (s.compact) {
          header("           WELLS", 5);
          // Each entry carries two values, the rate and one auxiliary, so a single 16-character
          // name follows.
          cbc.i32(2);
          cbc.text("IFACE", 16);
          int32_t count = 0;
          // The count precedes the entries and must use the same filter as the loop below, or a
          // reader would lose its place.
          for (const Well& w : p.wells) count += g.ib[g.cell(w.j, w.i, w.k)] > 0;
          cbc.i32(count);
          for (const Well& w : p.wells) {
            if (g.ib[g.cell(w.j, w.i, w.k)] <= 0) continue;
            cbc.i32(static_cast<int32_t>(g.cell(w.j, w.i, w.k)) + 1);
            cbc.f32(static_cast<float>(w.q));
            cbc.f32(static_cast<float>(w.iface));
          }
          cbc.flush();
        } else {
          // The array form can hold only the summed rate of a cell, whereas the list above keeps
          // wells apart.
          for (size_t a = 0; a < n; ++a) arr[a] = static_cast<float>(st.wells[a]);
          array_term("           WELLS");
        }
      }
      if (s.ghb) {
        std::fill(arr.begin(), arr.end(), 0.0f);
        std::vector<std::pair<int32_t, float>> list;
        for (size_t a = 0; a < n; ++a)
          if (solver.ghb_cell(a)) {
            // Positive means inflow, as in the equations: a conductance of 2, a stage of 10 and a
            // head of 9 give 2.
            const float q = static_cast<float>(s.ghb_cond * (s.ghb_stage - h[a]));
            arr[a] = q;
            list.emplace_back(static_cast<int32_t>(a) + 1, q);
          }
        if (s.compact) {
          header(" HEAD DEP BOUNDS", 5);
          // The rate is the only value per entry, so no auxiliary names follow.
          cbc.i32(1);
          cbc.i32(static_cast<int32_t>(list.size()));
          for (auto& [node, q] : list) {
            cbc.i32(node);
            cbc.f32(q);
          }
          cbc.flush();
        } else {
          array_term(" HEAD DEP BOUNDS");
        }
      }
      if (s.recharge != 0.0) {
        // arr still holds the previous term, and the loop below fills only the top layer.
        std::fill(arr.begin(), arr.end(), 0.0f);
        for (size_t a = 0; a < layer; ++a)
          if (solver.rch_cell(a)) arr[a] = static_cast<float>(s.recharge * solver.area(a));
        if (s.compact) {
          header("        RECHARGE", 3);
          // This form writes one layer number per column of cells, then the rates; both arrays
          // cover a single layer.
          for (size_t a = 0; a < layer; ++a) cbc.i32(1);
          for (size_t a = 0; a < layer; ++a) cbc.f32(arr[a]);
          cbc.flush();
        } else {
          array_term("        RECHARGE");
        }
      }
    }
  }
  return files;
}

}  // namespace flowmodel
