// Pathline records in the full text form, written through writpl, beside a plain buffered write
// of a prepared line of the same length: both go to the null device through the unit table, so
// the figures compare formatting cost, not the disk.
#include <benchmark/benchmark.h>

#include <string>

#include "common/console.h"
#include "common/units.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/writpl.h"

namespace {

constexpr int kUnit = 92;
constexpr size_t kLineBytes = 96;  // 95 columns and the line end

void BM_WritplFull(benchmark::State& state) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  units.open(kUnit, "/dev/null", common::OpenStatus::New, common::Form::Text);
  common::Io io{con, units};
  int32_t ip = 1;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.37f;
    partrack::writpl(io, kUnit, partrack::kFormFull, ip, 1234.567f + t, 98765.4f - t, 0.4375f, -12.5f + t, -t,
                     ip % 250 + 1, ip % 120 + 1, ip % 7 + 1, ip % 900 + 1, 120, 250);
    ++ip;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLineBytes));
}
BENCHMARK(BM_WritplFull);

// The same records on an already looked-up file (no unit-table lookup per record).
void BM_WritplFullOnFile(benchmark::State& state) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  units.open(kUnit, "/dev/null", common::OpenStatus::New, common::Form::Text);
  common::UnitFile& f = units.at(kUnit);
  int32_t ip = 1;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.37f;
    partrack::writpl(f, partrack::kFormFull, ip, 1234.567f + t, 98765.4f - t, 0.4375f, -12.5f + t, -t, ip % 250 + 1,
                     ip % 120 + 1, ip % 7 + 1, ip % 900 + 1, 120, 250);
    ++ip;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLineBytes));
}
BENCHMARK(BM_WritplFullOnFile);

void BM_PlainBufferedLine(benchmark::State& state) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  units.open(kUnit, "/dev/null", common::OpenStatus::New, common::Form::Text);
  common::UnitFile& f = units.at(kUnit);
  const std::string line(kLineBytes - 1, 'x');
  for (auto _ : state) {
    f.write_line(line);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLineBytes));
}
BENCHMARK(BM_PlainBufferedLine);

}  // namespace

BENCHMARK_MAIN();
