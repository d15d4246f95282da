// flowlog on a large budget file (1,000,000 cells: 1,000 rows of 1,000 columns; 53 "FLOW RIGHT
// FACE" records, about 212 MB; the whole run, results table included), against
// `cat file > /dev/null` on the same file in the same run (the file is in the page cache): the
// program as a whole process, started through the shell as cat is, and its run inside this one.
// The file is generated into a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "common/console.h"
#include "common/little_endian.h"
#include "flowlog/flowlog.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kNcol = 1000, kNrow = 1000, kNlay = 1;
constexpr int kRecords = 53;

fs::path g_dir;
fs::path g_budget;
int64_t g_bytes = 0;

void put_i32(std::vector<unsigned char>& b, int32_t v) {
  unsigned char x[4];
  common::put_le_i32(x, v);
  b.insert(b.end(), x, x + 4);
}

void make_budget() {
  g_dir = fs::temp_directory_path() / ("bench-flowlog-" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  g_budget = g_dir / "big.cbc";
  std::FILE* f = std::fopen(g_budget.c_str(), "wb");
  if (!f) std::abort();
  std::vector<float> values(static_cast<size_t>(kNcol) * kNrow * kNlay);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 977) * 0.001f;
  for (int k = 0; k < kRecords; ++k) {
    std::vector<unsigned char> h;
    put_i32(h, 1);
    put_i32(h, k + 1);
    const char* text = "FLOW RIGHT FACE ";
    h.insert(h.end(), text, text + 16);
    put_i32(h, kNcol);
    put_i32(h, kNrow);
    put_i32(h, kNlay);
    std::fwrite(h.data(), 1, h.size(), f);
    std::fwrite(values.data(), sizeof(float), values.size(), f);
  }
  std::fclose(f);
  g_bytes = static_cast<int64_t>(fs::file_size(g_budget));
}

void BM_cat_to_dev_null(benchmark::State& state) {
  const std::string cmd = "cat '" + g_budget.string() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cat failed");
  }
  state.SetBytesProcessed(state.iterations() * g_bytes);
}

std::string answers() {
  return (g_dir / "results.txt").string() + "\n500\n0\n" + g_budget.string() + "\n" +
         (g_dir / "no-measured-file.txt").string() + "\n";
}

// The shell command of a whole flowlog run, its answers written to a file for its standard input.
std::string flowlog_command() {
  const fs::path input = g_dir / "answers.txt";
  if (std::FILE* f = std::fopen(input.c_str(), "w")) {
    std::fputs(answers().c_str(), f);
    std::fclose(f);
  }
  return "'" GWT_FLOWLOG_EXE "' < '" + input.string() + "' > /dev/null";
}

void BM_flowlog_process(benchmark::State& state) {
  const std::string cmd = flowlog_command();
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("flowlog failed");
  }
  state.SetBytesProcessed(state.iterations() * g_bytes);
}

void BM_flowlog_in_process(benchmark::State& state) {
  const std::string text = answers();
  for (auto _ : state) {
    common::ScriptedConsole con(text);
    if (flowlog::flowlog_main(con) != 0) state.SkipWithError("flowlog failed");
  }
  state.SetBytesProcessed(state.iterations() * g_bytes);
}

// The two whole processes in turn, cat then flowlog, each timed on its own: on a shared machine
// whose speed drifts from one second to the next, the ratio of their medians (`ratio`) is the
// figure that can be compared; cat_ms and flowlog_ms are the medians themselves.
void BM_flowlog_process_over_cat(benchmark::State& state) {
  const std::string cat = "cat '" + g_budget.string() + "' > /dev/null";
  const std::string flowlog = flowlog_command();
  std::vector<double> cat_s, flowlog_s;
  auto timed = [&](const std::string& cmd, std::vector<double>& into) {
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("a command failed");
    into.push_back(benchtiming::seconds_since(t0));
  };
  for (auto _ : state) {
    timed(cat, cat_s);
    timed(flowlog, flowlog_s);
  }
  const double c = benchtiming::median(cat_s), f = benchtiming::median(flowlog_s);
  state.counters["cat_ms"] = 1e3 * c;
  state.counters["flowlog_ms"] = 1e3 * f;
  state.counters["ratio"] = c > 0 ? f / c : 0.0;
}

BENCHMARK(BM_cat_to_dev_null)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_flowlog_process_over_cat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_flowlog_process)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_flowlog_in_process)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  make_budget();
  // One read beforehand, so that both measurements start with the file in the page cache.
  if (std::system(("cat '" + g_budget.string() + "' > /dev/null").c_str()) != 0) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(g_dir, ec);
  return 0;
}
