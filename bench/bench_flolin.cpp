// Cell tracking speed: flolin on a 200 x 200 x 5 grid with a smooth divergence-free flow (face flows
// from two analytic stream functions, so every cell balances), against a floor kernel that does only
// the arithmetic one move cannot avoid (six face velocities, three logarithms, three exponentials
// and the divisions) on the same cells. Reports nanoseconds per move for both and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/model/tracking_options.h"
#include "partrack/tracking/flolin.h"

namespace {

using partrack::CellFlowSet;
using partrack::GridModel;
using partrack::TrackedParticle;

constexpr int32_t kNcol = 200, kNrow = 200, kNlay = 5;
constexpr double kDx = 10.0, kDy = 10.0, kDz = 10.0, kH = kNlay * kDz;
constexpr double kPi = 3.14159265358979323846;

// Horizontal stream function: uniform flow along x with a wavy perturbation (u stays > 0.3).
double psi_xy(double x, double y) {
  const double k = 2.0 * kPi / 400.0;
  return 1.0 * y + (0.4 / k) * std::sin(k * x) * std::sin(k * y);
}
// Vertical stream function: rolls in the x-z plane, no flow through the grid top and bottom.
double psi_xz(double x, double z) {
  const double k = 2.0 * kPi / 300.0;
  const double b = 0.3 * kH / kPi;
  return b * std::sin(k * x) * std::sin(kPi * z / kH);
}

struct Model {
  GridModel g;
  CellFlowSet f;
  partrack::TrackingOptions opt;
  partrack::TrackingContext ctx;
  std::vector<TrackedParticle> start;
  // Every cell a particle passes through, with the position where it entered (for the floor).
  struct Visit {
    int32_t J, I, K;
    float X, Y, Z;
  };
  std::vector<Visit> visits;
  int64_t moves = 0;  // face exits over all particles of one sweep
};

class VisitSink final : public partrack::PathlineSink {
 public:
  explicit VisitSink(Model& m) : m_(m) {}
  void point(int32_t, float X, float Y, float, float Z, float, int32_t J, int32_t I, int32_t K, int32_t) override {
    m_.visits.push_back({J, I, K, X, Y, Z});
  }

 private:
  Model& m_;
};

Model& model() {
  static Model m = [] {
    Model m;
    GridModel& g = m.g;
    g.NCOL = kNcol;
    g.NROW = kNrow;
    g.NLAY = kNlay;
    g.DELR.assign(kNcol, float(kDx));
    g.DELC.assign(kNrow, float(kDy));
    for (int32_t j = 1; j <= kNcol; ++j) g.XEDGE.push_back(float(j * kDx));
    for (int32_t i = 1; i <= kNrow; ++i) g.YEDGE.push_back(float((kNrow - i + 1) * kDy));
    g.LAYCON.assign(kNlay, 0);
    g.CBINDEX.assign(kNlay, 0);
    const size_t n = g.cells();
    g.TOPELEV.resize(n);
    g.BOTELEV.resize(n);
    for (int32_t k = 1; k <= kNlay; ++k)
      for (int32_t i = 1; i <= kNrow; ++i)
        for (int32_t j = 1; j <= kNcol; ++j) {
          g.TOPELEV[g.cell(j, i, k)] = float(kH - (k - 1) * kDz);
          g.BOTELEV[g.cell(j, i, k)] = float(kH - k * kDz);
        }
    g.IBOUND.assign(n, 1);
    g.POROSITY.assign(n, 0.25f);
    g.HDRY = -1.0e30f;

    CellFlowSet& f = m.f;
    f.resize(kNcol, kNrow, kNlay);
    f.HEAD = g.TOPELEV;
    auto ylow = [](int32_t i) { return (kNrow - i) * kDy; };
    auto ztop = [](int32_t k) { return kH - (k - 1) * kDz; };
    for (int32_t k = 1; k <= kNlay; ++k)
      for (int32_t i = 1; i <= kNrow; ++i)
        for (int32_t j = 1; j <= kNcol + 1; ++j) {
          const double x = (j - 1) * kDx, ya = ylow(i), yb = ya + kDy, zt = ztop(k), zb = zt - kDz;
          f.QX[f.qx(j, i, k)] = float((psi_xy(x, yb) - psi_xy(x, ya)) * kDz + (psi_xz(x, zt) - psi_xz(x, zb)) * kDy);
        }
    for (int32_t k = 1; k <= kNlay; ++k)
      for (int32_t i = 1; i <= kNrow + 1; ++i)
        for (int32_t j = 1; j <= kNcol; ++j) {
          const double y = (kNrow - i + 1) * kDy, xa = (j - 1) * kDx, xb = xa + kDx;
          f.QY[f.qy(j, i, k)] = float(-(psi_xy(xb, y) - psi_xy(xa, y)) * kDz);
        }
    for (int32_t k = 1; k <= kNlay + 1; ++k)
      for (int32_t i = 1; i <= kNrow; ++i)
        for (int32_t j = 1; j <= kNcol; ++j) {
          const double z = ztop(k), xa = (j - 1) * kDx, xb = xa + kDx;
          f.QZ[f.qz(j, i, k)] = float(-(psi_xz(xb, z) - psi_xz(xa, z)) * kDy);
        }

    m.ctx.STEADY = 1;
    m.ctx.step = 1;
    // One particle per cell of the first column, released at the cell centre.
    for (int32_t k = 1; k <= kNlay; ++k)
      for (int32_t i = 1; i <= kNrow; ++i) {
        TrackedParticle p;
        p.number = static_cast<int32_t>(m.start.size()) + 1;
        p.J = 1;
        p.I = i;
        p.K = k;
        p.X = float(0.5 * kDx);
        p.Y = float(ylow(i) + 0.5 * kDy);
        p.ZL = 0.5f;
        p.start_cell = g.node(1, i, k);
        m.start.push_back(p);
      }
    // One recorded sweep gives the number of moves and the cells visited.
    VisitSink sink(m);
    partrack::TrackingOptions rec = m.opt;
    rec.output_mode = 1;
    partrack::TrackingContext ctx = m.ctx;
    ctx.pathline = &sink;
    for (TrackedParticle p : m.start) {
      const size_t before = m.visits.size();
      partrack::flolin(p, 1.0e30f, partrack::kLimitStepEnd, g, f, rec, ctx);
      m.moves += static_cast<int64_t>(m.visits.size() - before) - 1;  // every point after the start
      m.visits.pop_back();  // the last point is the exit face at the boundary, not a new cell
    }
    return m;
  }();
  return m;
}

double g_flolin_ns = 0.0, g_floor_ns = 0.0;

void BM_flolin(benchmark::State& state) {
  Model& m = model();
  double sum = 0.0;
  for (auto _ : state) {
    for (TrackedParticle p : m.start) {
      benchmark::DoNotOptimize(partrack::flolin(p, 1.0e30f, partrack::kLimitStepEnd, m.g, m.f, m.opt, m.ctx));
      sum += p.T;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["moves"] = double(m.moves);
  state.counters["time_per_move"] =
      benchmark::Counter(double(m.moves) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * m.moves);
}

// The floor: for each cell visited, the six face velocities, the three exit times (logarithm of
// the face-to-particle velocity ratio over the gradient) and the three exponentials of the
// position update.
void BM_floor(benchmark::State& state) {
  Model& m = model();
  const GridModel& g = m.g;
  const CellFlowSet& f = m.f;
  float acc = 0.0f;
  for (auto _ : state) {
    for (const Model::Visit& v : m.visits) {
      const size_t c = g.cell(v.J, v.I, v.K);
      const float n = g.POROSITY[c];
      const float dz = g.TOPELEV[c] - g.BOTELEV[c];
      const float delr = g.DELR[v.J - 1], delc = g.DELC[v.I - 1];
      const size_t jx = f.qx(v.J, v.I, v.K), iy = f.qy(v.J, v.I, v.K);
      const float ax = n * delc * dz, ay = n * delr * dz, az = n * delc * delr;
      const float V1 = f.QX[jx] / ax, V2 = f.QX[jx + 1] / ax;
      const float V3 = f.QY[iy + kNcol] / ay, V4 = f.QY[iy] / ay;
      const float V5 = f.QZ[c + g.cells() / kNlay] / az, V6 = f.QZ[c] / az;
      const float x1 = v.J > 1 ? g.XEDGE[v.J - 2] : 0.0f, y1 = v.I < kNrow ? g.YEDGE[v.I] : 0.0f;
      const float z1 = g.BOTELEV[c];
      const float Ax = (V2 - V1) / delr, Ay = (V4 - V3) / delc, Az = (V6 - V5) / dz;
      const float px = V1 + Ax * (v.X - x1), py = V3 + Ay * (v.Y - y1), pz = V5 + Az * (v.Z - z1);
      const float tx = std::log(std::fabs((px > 0.0f ? V2 : V1) / px)) / Ax;
      const float ty = std::log(std::fabs((py > 0.0f ? V4 : V3) / py)) / Ay;
      const float tz = std::log(std::fabs((pz > 0.0f ? V6 : V5) / pz)) / Az;
      const float dt = std::fmin(tx, std::fmin(ty, tz));
      acc += px * (std::exp(Ax * dt) - 1.0f) / Ax + py * (std::exp(Ay * dt) - 1.0f) / Ay +
             pz * (std::exp(Az * dt) - 1.0f) / Az;
    }
    benchmark::DoNotOptimize(acc);
  }
  state.counters["moves"] = double(m.visits.size());
  state.counters["time_per_move"] = benchmark::Counter(double(m.visits.size()) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.visits.size()));
}

// Reporter that keeps the per-move times so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const double moves = r.counters.count("moves") ? double(r.counters.at("moves")) : 0.0;
      if (moves <= 0.0) continue;
      const double ns = r.real_accumulated_time * 1e9 / (double(r.iterations) * moves);
      if (r.benchmark_name().rfind("BM_flolin", 0) == 0) g_flolin_ns = ns;
      if (r.benchmark_name().rfind("BM_floor", 0) == 0) g_floor_ns = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

BENCHMARK(BM_flolin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_flolin_ns > 0.0 && g_floor_ns > 0.0)
    std::printf("flolin %.2f ns/move, floor %.2f ns/move, ratio %.2f (moves per sweep %lld)\n", g_flolin_ns, g_floor_ns,
                g_flolin_ns / g_floor_ns, static_cast<long long>(model().moves));
  benchmark::Shutdown();
  return 0;
}
