// The budget check of one step of a 1,000,000-cell grid (100 x 100 x 100, every cell active,
// random face flows, about one cell in a thousand over the tolerance), beside its floor: one pass
// that reads the same eight values of every cell and adds them up. Reports ns per cell of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "common/console.h"
#include "common/io.h"
#include "common/units.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/tracking/balnce.h"

namespace {

constexpr int32_t kN = 100;

partrack::CellFlowSet& flows() {
  static partrack::CellFlowSet f = [] {
    partrack::CellFlowSet s;
    s.resize(kN, kN, kN);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> q(-10.0f, 10.0f);
    for (float& v : s.QX) v = q(rng);
    for (float& v : s.QY) v = q(rng);
    for (float& v : s.QZ) v = q(rng);
    // QSS closes every cell's budget, except for about one cell in a thousand.
    for (int32_t k = 1; k <= kN; ++k)
      for (int32_t i = 1; i <= kN; ++i)
        for (int32_t j = 1; j <= kN; ++j) {
          const float net = s.QX[s.qx(j, i, k)] - s.QX[s.qx(j + 1, i, k)] + s.QY[s.qy(j, i + 1, k)] -
                            s.QY[s.qy(j, i, k)] + s.QZ[s.qz(j, i, k + 1)] - s.QZ[s.qz(j, i, k)];
          s.QSS[s.cell(j, i, k)] = -net + (rng() % 1000 == 0 ? 5.0f : 0.0f);
        }
    s.IBOUND.assign(s.IBOUND.size(), 1);
    return s;
  }();
  return f;
}

void BM_balnce(benchmark::State& state) {
  partrack::CellFlowSet& f = flows();
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  char path[] = "/tmp/bench_balnce_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  units.open(97, path, common::OpenStatus::New, common::Form::Text);
  common::Io io{con, units};
  int32_t count = 0;
  for (auto _ : state) {
    count = partrack::balnce(io, f, -1.0e30f, 1.0f, 1, 1, 1, 97, true);
    benchmark::DoNotOptimize(count);
  }
  units.close_all();
  std::remove(path);
  state.counters["over"] = count;
  state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kN * kN * kN,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_balnce)->Unit(benchmark::kMillisecond);

void BM_floor_read_every_term(benchmark::State& state) {
  partrack::CellFlowSet& f = flows();
  for (auto _ : state) {
    float sum = 0.0f;
    for (int32_t k = 1; k <= kN; ++k)
      for (int32_t i = 1; i <= kN; ++i)
        for (int32_t j = 1; j <= kN; ++j) {
          const size_t c = f.cell(j, i, k);
          if (f.IBOUND[c] <= 0) continue;
          sum += f.QX[f.qx(j, i, k)] + f.QX[f.qx(j + 1, i, k)] + f.QY[f.qy(j, i + 1, k)] + f.QY[f.qy(j, i, k)] +
                 f.QZ[f.qz(j, i, k + 1)] + f.QZ[f.qz(j, i, k)] + f.QSS[c] + f.QSTO[c] + f.HEAD[c];
        }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kN * kN * kN,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_floor_read_every_term)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
