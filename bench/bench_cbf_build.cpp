// Building the composite budget file from a generated transient model whose budget file holds more
// than 200 MB (written into a temporary folder first, removed at the end), beside the floor of the
// same work: plain reading of the same budget and head files and plain writing of as many bytes
// as the composite budget file holds, in chunks, through the same unit table. Reports the time of
// each and the ratio build / (read + write).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/io.h"
#include "common/units.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/rundef/flow_data.h"
#include "partrack/rundef/session.h"
#include "bench/timing.h"
#include "tools/flowmodel/flow_model.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  fs::path dir;
  flowmodel::Files files;
  partrack::GridModel g;
  partrack::TimeStepTable t;
  int64_t cbf_bytes = 0;
  std::vector<double> build, read, write;  // seconds of each round (wall clock)
  std::vector<double> build_cpu, read_cpu, write_cpu;  // CPU seconds of each round
};

Fixture& fixture() {
  static Fixture fx = [] {
    Fixture f;
    char templ[] = "/tmp/bench_cbf_XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    f.dir = templ;
    flowmodel::ModelRecipe s;
    s.ncol = 200;
    s.nrow = 200;
    s.nlay = 4;
    s.recharge = 0.0005;
    s.ghb = true;
    s.max_iterations = 20;  // the flow field need not be converged to measure the file handling
    flowmodel::StressPeriod p{400.0, 40, 1.05, false, {{100, 100, 3, -5000.0, 0}, {200, 50, 2, 300.0, 2}}};
    s.periods = {p};
    f.files = flowmodel::write_model(s, f.dir.string(), "big");
    f.g.NCOL = s.ncol;
    f.g.NROW = s.nrow;
    f.g.NLAY = s.nlay;
    f.g.DELR.assign(200, 100.0f);
    f.g.DELC.assign(200, 100.0f);
    f.g.LAYCON = {3, 0, 0, 0};
    f.g.IBOUND = flowmodel::ibound(s);
    f.t.NPER = 1;
    f.t.PERIODLEN = {400.0f};
    f.t.NSTEP = {40};
    f.t.TSMULT = {1.05f};
    f.t.ISSFLG = {0};
    f.cbf_bytes = partrack::cbf_size(1, 40, 200, 200, 4, 1);
    std::printf("budget file %.1f MB, head file %.1f MB, composite budget file %.1f MB\n",
                static_cast<double>(fs::file_size(f.files.budget)) / 1e6,
                static_cast<double>(fs::file_size(f.files.heads)) / 1e6, static_cast<double>(f.cbf_bytes) / 1e6);
    return f;
  }();
  return fx;
}

using benchtiming::cpu_seconds;
using benchtiming::median;
using benchtiming::seconds_since;

void build_cbf(Fixture& fx) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  partrack::Session s{common::Io{con, units}, {}, {}, {}, {}};
  units.open(97, (fx.dir / "listing").string(), common::OpenStatus::New, common::Form::Text);
  units.open(50, fx.files.budget, common::OpenStatus::Old, common::Form::Stream);
  units.open(51, fx.files.heads, common::OpenStatus::Old, common::Form::Stream);
  units.open(11, (fx.dir / "main.dat").string(), common::OpenStatus::New, common::Form::Text);
  units.write_line(11, "1 1 1 40");
  units.rewind(11);
  s.registry.slot_unit[6] = -50;
  s.registry.slot_unit[7] = -51;
  partrack::FlowData d;
  d.head.hdry = -1.0e30f;
  d.head.hnoflo = 1.0e30f;
  d.cbf.maxsiz = fx.cbf_bytes;
  partrack::CellFlowSet f;
  partrack::hqdata(s, d, fx.g, fx.t, f, partrack::kCbfBuild, (fx.dir / "big.cbf").string(), 11);
  units.close_all();
}

void plain_read(Fixture& fx, std::vector<unsigned char>& buf) {
  common::UnitTable units;
  units.open(50, fx.files.budget, common::OpenStatus::Old, common::Form::Stream);
  units.open(51, fx.files.heads, common::OpenStatus::Old, common::Form::Stream);
  for (int u : {50, 51}) {
    common::UnitFile& file = units.at(u);
    size_t got = 0;
    while (file.read_bytes(buf.data(), buf.size(), &got) == common::IoStatus::Ok) benchmark::DoNotOptimize(buf[0]);
    benchmark::DoNotOptimize(got);
  }
}

void plain_write(Fixture& fx, const std::vector<unsigned char>& buf) {
  common::UnitTable units;
  units.open(60, (fx.dir / "plain.bin").string(), common::OpenStatus::New, common::Form::Stream);
  common::UnitFile& file = units.at(60);
  for (int64_t left = fx.cbf_bytes; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buf.size())));
    file.write_bytes(buf.data(), n);
    left -= static_cast<int64_t>(n);
  }
  units.close_all();
}

// One round: the build, then the plain read and the plain write, each timed on its own, so that
// the three meet the same state of the page cache.
void BM_BuildBesidePlainReadAndWrite(benchmark::State& state) {
  Fixture& fx = fixture();
  std::vector<unsigned char> buf(1 << 20, 7);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = cpu_seconds();
    build_cbf(fx);
    fx.build.push_back(seconds_since(t0));
    fx.build_cpu.push_back(cpu_seconds() - c0);
    t0 = std::chrono::steady_clock::now();
    c0 = cpu_seconds();
    plain_read(fx, buf);
    fx.read.push_back(seconds_since(t0));
    fx.read_cpu.push_back(cpu_seconds() - c0);
    t0 = std::chrono::steady_clock::now();
    c0 = cpu_seconds();
    plain_write(fx, buf);
    fx.write.push_back(seconds_since(t0));
    fx.write_cpu.push_back(cpu_seconds() - c0);
  }
  state.counters["build_ms"] = 1e3 * median(fx.build);
  state.counters["read_ms"] = 1e3 * median(fx.read);
  state.counters["write_ms"] = 1e3 * median(fx.write);
}

BENCHMARK(BM_BuildBesidePlainReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Fixture& fx = fixture();
  std::vector<double> ratio, ratio_cpu;
  for (size_t n = 0; n < fx.build.size(); ++n) {
    ratio.push_back(fx.build[n] / (fx.read[n] + fx.write[n]));
    ratio_cpu.push_back(fx.build_cpu[n] / (fx.read_cpu[n] + fx.write_cpu[n]));
  }
  if (!ratio.empty()) {
    std::printf("median of %zu rounds, wall: build %.3f s, plain read %.3f s + plain write %.3f s; ratio %.2f\n",
                ratio.size(), median(fx.build), median(fx.read), median(fx.write), median(ratio));
    std::printf("median of %zu rounds, CPU:  build %.3f s, plain read %.3f s + plain write %.3f s; ratio %.2f\n",
                ratio.size(), median(fx.build_cpu), median(fx.read_cpu), median(fx.write_cpu), median(ratio_cpu));
  }
  std::error_code ec;
  fs::remove_all(fx.dir, ec);
  return 0;
}
