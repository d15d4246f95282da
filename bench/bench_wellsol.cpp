// Calls per second of the pumping-well solutions for typical cases: the water-table form at an
// observation well, the confined partially penetrating form at the pumped well, and the leaky form.
// The confined series writes its console line on every call; stderr goes to /dev/null here.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "wellsol/wellsol.h"

namespace {

void BM_WaterTableObservationWell(benchmark::State& state) {
  // rw 0.1, r 10, Ss 1e-5, Sy 0.2, b 50, Kd 0.5, pumped screen 0..25, observation screen 20..40,
  // standpipe 0.05: 23 roots per inversion term.
  const double u = 1e-3, rw = 0.1, Sk = 0.0, r = 10.0, Ss = 1e-5, Sy = 0.2, b = 50.0, Kd = 0.5, d = 0.0, l = 25.0,
               z1 = 40.0, z2 = 20.0, rp = 0.05;
  for (auto _ : state) benchmark::DoNotOptimize(WUnconMoench(&u, &rw, &Sk, &r, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp));
  state.SetItemsProcessed(state.iterations());
}

void BM_ConfinedPartiallyPenetrating(benchmark::State& state) {
  // Pumped well screened 10..30 of 50 with storage and skin: 199 series terms per inversion term.
  const double u = 1e-2, rw = 0.1, Sk = 2.0, r = 0.1, Ss = 1e-5, Sy = 0.0, b = 50.0, Kd = 0.2, d = 10.0, l = 30.0,
               z1 = 0.0, z2 = 0.0, rp = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(WUnconMoench(&u, &rw, &Sk, &r, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp));
  state.SetItemsProcessed(state.iterations());
}

void BM_Leaky(benchmark::State& state) {
  // Observation point at rD = 20 with wellbore storage and skin; the two layers alike.
  const double u = 1e-3, a2 = 0.02, a3 = 0.1, a6 = 0.0, rD = 20.0, WD = 100.0, Sk = 2.0;
  for (auto _ : state) {
    double a4 = 0.0, a5 = 0.0;  // copied from a2, a3 on every call
    benchmark::DoNotOptimize(WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_WaterTableObservationWell);
BENCHMARK(BM_ConfinedPartiallyPenetrating);
BENCHMARK(BM_Leaky);

}  // namespace

int main(int argc, char** argv) {
  if (!std::freopen("/dev/null", "w", stderr)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
