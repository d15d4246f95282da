// Cost of writing and reading records through compiled formats: a pathline-like record, an array
// print line of G fields, a fixed-point line, and a row of an array read with an explicit format.
#include <benchmark/benchmark.h>

#include <string>

#include "common/fortran_format.h"

namespace {

void BM_PathlineRecord(benchmark::State& state) {
  const fortran::Format f("(I5,I5,1P,E15.7,3(1X,E15.7),1X,I3)");
  std::string line;
  line.reserve(256);
  float x = 1234.5678f, y = 0.0012345f, z = 0.5f, t = 3.6525e4f;
  int n = 0;
  for (auto _ : state) {
    line.clear();
    f(line, n, 7, x, y, z, t, 3);
    benchmark::DoNotOptimize(line.data());
    x += 0.25f;
    t *= 1.0001f;
    ++n;
  }
}
BENCHMARK(BM_PathlineRecord);

// The same record as a prepared line appended to a buffer: the floor for any record writer.
void BM_PreparedLine(benchmark::State& state) {
  const std::string prepared =
      "    1    7  1.2345678E+03   1.2345000E-03   5.0000000E-01   3.6525000E+04   3";
  std::string line;
  line.reserve(256);
  for (auto _ : state) {
    line.clear();
    line.append(prepared);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_PreparedLine);

void BM_ArrayPrintLineG(benchmark::State& state) {
  const fortran::Format f("(1X,1P,G12.5,9(1X,G12.5))");
  std::string line;
  line.reserve(256);
  float v[10] = {0.5f, 1.5e-6f, 12.25f, 99999.5f, -3.25e-2f, 0.0f, 7.0e20f, 123.456f, 1.0f, 0.1f};
  for (auto _ : state) {
    line.clear();
    f(line, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    benchmark::DoNotOptimize(line.data());
    v[0] += 1.0f;
  }
}
BENCHMARK(BM_ArrayPrintLineG);

void BM_FixedLine(benchmark::State& state) {
  const fortran::Format f("(3I5,F9.4,E15.5)");
  std::string line;
  line.reserve(128);
  float e = 0.12345f;
  for (auto _ : state) {
    line.clear();
    f(line, 10, 20, 3, e, 1.5e-3f);
    benchmark::DoNotOptimize(line.data());
    e += 0.001f;
  }
}
BENCHMARK(BM_FixedLine);

void BM_ReadRow10F8(benchmark::State& state) {
  const fortran::Format f("(10F8.3)");
  std::string text;
  for (int r = 0; r < 1000; ++r) text += " 123.456  -0.125   1.0E3  99.999     0.0   3.141   2.718  -1.000  10.500   0.001\n";
  float row[10];
  for (auto _ : state) {
    fortran::StringLineSource src(text);
    for (int r = 0; r < 1000; ++r) f.read_reals(src, row, 10);
    benchmark::DoNotOptimize(row[9]);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadRow10F8);

}  // namespace

BENCHMARK_MAIN();
