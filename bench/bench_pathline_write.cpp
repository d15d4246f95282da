// Pathline records in the full text form, written through writpl on a RecordFile (as a run
// writes them), beside a plain buffered write of a prepared line of the same length: both go to
// the null device through the unit table, so the figures compare formatting cost, not the disk.
#include <benchmark/benchmark.h>

#include <string>

#include "common/console.h"
#include "common/units.h"
#include "partrack/model/output_records.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/record_file.h"
#include "partrack/tracking/writpl.h"

namespace {

constexpr int kUnit = 92;
constexpr size_t kLineBytes = 96;  // 95 columns and the line end

void BM_WritplFull(benchmark::State& state) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  units.open(kUnit, "/dev/null", common::OpenStatus::New, common::Form::Text);
  partrack::RecordFile out(units, kUnit, partrack::kFormFull, 120, 250);
  partrack::PathlineRecord r;
  int32_t ip = 1;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.37f;
    r.ip = ip;
    r.x = 1234.567f + t;
    r.y = 98765.4f - t;
    r.zl = 0.4375f;
    r.z = -12.5f + t;
    r.t = -t;
    r.j = ip % 250 + 1;
    r.i = ip % 120 + 1;
    r.k = ip % 7 + 1;
    r.kstp = ip % 900 + 1;
    partrack::writpl(out, r);
    ++ip;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLineBytes));
}
BENCHMARK(BM_WritplFull);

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
