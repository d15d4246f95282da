// gwview drawing a pathline file to PNG, streamed: files of 250,000 and 1,000,000 points (binary
// and full text forms, the points of 1,000 particles written in four time steps, so that they
// must be grouped by particle) drawn by the real program in a child process; the counters give
// the points and the child's peak resident memory, which stays the same for four times the points.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "partrack/tracking/output_form.h"
#include "tools/tracks/tracks.h"

namespace {

namespace fs = std::filesystem;

const fs::path& work_dir() {
  static const fs::path d = [] {
    fs::path p = fs::temp_directory_path() / ("bench_gwview_" + std::to_string(getpid()));
    fs::create_directories(p);
    // A grid of 100 x 100 cells of 50 m in three layers.
    std::ofstream(p / "grid.dis") << "3 100 100 1 4 2\n0 0 0\nCONSTANT 50\nCONSTANT 50\nCONSTANT 100\n"
                                     "CONSTANT 60\nCONSTANT 30\nCONSTANT 0\n1 1 1 SS\n";
    return p;
  }();
  return d;
}

// The pathline file of about `points` points in `form`, made once.
std::string pathline_file(int64_t points, int32_t form) {
  static std::map<std::pair<int64_t, int32_t>, std::string> made;
  auto& name = made[{points, form}];
  if (!name.empty()) return name;
  partrack::GridModel g;
  std::string error;
  if (!tracks::read_grid((work_dir() / "grid.dis").string(), g, error)) throw std::runtime_error(error);
  tracks::TrackRecipe s;
  s.particles = 1000;
  s.min_points = static_cast<int32_t>(points / 1000);
  s.steps = 4;
  std::string base(1, 'p');  // piece by piece: "p" + a temporary trips GCC 12's false -Wrestrict
  base += std::to_string(points);
  base += '_';
  base += std::to_string(form);
  name = tracks::write_tracks(g, s, form, work_dir().string(), base).pathline;
  return name;
}

// Runs gwview plan on the file; the child's peak resident memory in MiB.
double run_plan(const std::string& file) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string dis = (work_dir() / "grid.dis").string(), out = (work_dir() / "plan.png").string();
    std::freopen("/dev/null", "w", stdout);
    execl(GWT_GWVIEW_EXE, "gwview", "plan", dis.c_str(), file.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("gwview failed");
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void BM_PlanPng(benchmark::State& state) {
  const int64_t points = state.range(0);
  const int32_t form = static_cast<int32_t>(state.range(1));
  const std::string file = pathline_file(points, form);
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, run_plan(file));
  // Records after the header: 32 bytes each in binary, 95 characters and a line end in full text.
  const double bytes = static_cast<double>(fs::file_size(file));
  state.counters["points"] = form == partrack::kFormBinary ? (bytes - 84) / 32 : (bytes - 75) / 96;
  state.counters["peak_MiB"] = peak;
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(file)) / (1 << 20);
  state.SetLabel(form == partrack::kFormBinary ? "binary" : "full text");
}

BENCHMARK(BM_PlanPng)
    ->Args({250'000, partrack::kFormBinary})
    ->Args({1'000'000, partrack::kFormBinary})
    ->Args({250'000, partrack::kFormFull})
    ->Args({1'000'000, partrack::kFormFull})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(work_dir());
  return 0;
}
