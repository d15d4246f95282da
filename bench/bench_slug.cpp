// FWAirSLUG throughput: calls per second over a spread of times, storage parameters and P values
// that reach every branch, and the number of heap allocations the calls make (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "wellsol/wellsol.h"

namespace {

std::atomic<long> g_allocations{0};

struct Args {
  double T, t, S, dc, dw, P;
};

std::vector<Args> make_args() {
  std::vector<Args> v;
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) / double(1u << 24);
  };
  for (int i = 0; i < 4096; ++i) {
    const double beta = std::pow(10.0, -3.5 + 6.0 * next());  // a few outside [0.001, 100)
    const double alpha = std::pow(10.0, -10.0 + 9.5 * next());
    v.push_back({beta * 0.01, 100.0, alpha, 0.2, 0.2, 1.05 * next()});
  }
  return v;
}

void BM_FWAirSLUG(benchmark::State& state) {
  const std::vector<Args> args = make_args();
  size_t i = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    const Args& a = args[i];
    double h = FWAirSLUG(&a.T, &a.t, &a.S, &a.dc, &a.dw, &a.P);
    benchmark::DoNotOptimize(h);
    i = (i + 1) & (args.size() - 1);
  }
  const long made = g_allocations.load() - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocations"] = double(made);
}
BENCHMARK(BM_FWAirSLUG);

}  // namespace

// Counts every allocation made through operator new while the benchmark runs. (GCC takes the
// malloc/free pair of a replaced operator new and delete for a mismatch; it is the standard one.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
