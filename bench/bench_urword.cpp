// urword on a free-format record of 20 reals, as the array and record readers scan them.
#include <benchmark/benchmark.h>

#include <string>

#include "common/console.h"
#include "common/units.h"
#include "common/words.h"

// Measures a left-to-right scan in which icol carries the position from one urword call to the
// next and returns to 1 for each pass.
static void BM_UrwordRealsOfOneLine(benchmark::State& state) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  std::string line;
  // Each item takes 14 columns, so 20 of them fill 280 and the rest up to 400 is blank.
  for (int k = 0; k < 20; ++k) line += " 1.234567E+02,";
  line.resize(400, ' ');
  for (auto _ : state) {
    int icol = 1, istart, istop;
    int32_t n;
    float r, sum = 0.0f;
    for (int k = 0; k < 20; ++k) {
      common::urword(common::kPartrackWords, io, line, icol, istart, istop, common::kReal, n, r, 0, 10);
      sum += r;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_UrwordRealsOfOneLine);

BENCHMARK_MAIN();
