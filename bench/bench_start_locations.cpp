// Creating a million particles: generated (one subregion of 100 x 100 x 100 cells, one particle a
// cell) and read from a starting-locations file of a million lines in the saved layout (written
// into a temporary folder first, removed at the end). Each writes its start records to the paged
// particle work file; the counters give the particles a second, the work-file bytes a particle
// and the work file's transfers (system calls) a particle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/console.h"
#include "common/io.h"
#include "common/units.h"
#include "partrack/model/edges.h"
#include "partrack/model/tracking_options.h"
#include "partrack/tracking/genpar.h"
#include "partrack/tracking/start_file.h"
#include "partrack/tracking/start_locations.h"

namespace {

namespace fs = std::filesystem;

// Two benchmarks share one Fixture, which holds a small synthetic flow model, the console, the
// unit table and a temporary folder. The generating benchmark runs genpar over the whole grid. The
// reading benchmark first gets its input from Fixture::locations, which runs genpar once with a
// save unit, and then passes that file to read_start_locations. Both reopen the work file on each
// pass, check for 1,000,000 particles, and finish in report, which takes its figures from the work
// file's unit. The fixture and the saved file must therefore exist before the timed loop starts.
constexpr int32_t kN = 100;  // cells along each axis
constexpr int32_t kListing = 97, kLocations = 96;

// con, units and io are declared in this order because units is initialized with the address of
// con, and io from both of them.
struct Fixture {
  fs::path dir;
  partrack::GridModel g;
  partrack::CellFlowSet f;
  partrack::TimeStepTable t;
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  common::Io io{con, units};

  Fixture() {
    // mkdtemp overwrites the six X characters with the name it picks, so the template has to be a
    // writable array.
    char templ[] = "/tmp/bench_start_XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    dir = templ;
    g.NCOL = g.NROW = g.NLAY = kN;
    g.DELR.assign(kN, 10.0f);
    g.DELC.assign(kN, 10.0f);
    partrack::edges(g);
    g.LAYCON.assign(kN, 0);
    g.CBINDEX.assign(kN, 0);
    const size_t n = g.cells();
    g.TOPELEV.resize(n);
    g.BOTELEV.resize(n);
    for (int32_t k = 1; k <= kN; ++k)
      for (int32_t i = 1; i <= kN; ++i)
        for (int32_t j = 1; j <= kN; ++j) {
          // Layer 1 runs from 100 down to 99 and layer 100 from 1 down to 0, so each layer's
          // bottom meets the next one's top.
          g.TOPELEV[g.cell(j, i, k)] = static_cast<float>(kN - k + 1);
          g.BOTELEV[g.cell(j, i, k)] = static_cast<float>(kN - k);
        }
    g.IBOUND.assign(n, 1);
    g.HDRY = -999.0f;
    f.resize(kN, kN, kN);
    // The head equals the cell top, so the water stands at the top of each cell.
    for (size_t c = 0; c < n; ++c) f.HEAD[c] = g.TOPELEV[c];
    f.IBOUND = g.IBOUND;
    t.NPER = 1;
    t.PERIODLEN = {1.0f};
    t.NSTEP = {1};
    t.TSMULT = {1.0f};
    t.ISSFLG = {1};
    t.STEADY = 1;
    if (!units.open(kListing, (dir / "summary.pth").string(), common::OpenStatus::New, common::Form::Text)) std::abort();
  }
  // The units are closed first, because the listing file lies in the folder that is then removed.
  ~Fixture() {
    units.close_all();
    fs::remove_all(dir);
  }

  // The starting-locations file of the generated particles, through genpar's save option.
  fs::path locations() {
    const fs::path p = dir / "start.loc";
    // The library may call a benchmark function several times to settle its iteration count; later
    // calls reuse the file saved by the first.
    if (fs::exists(p)) return p;
    partrack::ParticleState ps;
    ps.maximum = kN * kN * kN;
    partrack::open_work_file(io, partrack::kWorkFileUnit, kListing);
    if (!units.open(kLocations, p.string(), common::OpenStatus::New, common::Form::Text)) std::abort();
    partrack::GenparSettings set;
    set.save_unit = kLocations;
    genpar(io, whole(), partrack::ReleaseSchedule{}, set, g, t, f, nullptr, ps);
    units.close(kLocations);
    return p;
  }

  static partrack::Subregion whole() {
    partrack::Subregion s;
    // Only the upper bounds are set here; the other fields keep their defaults, and the count
    // checks rely on those giving one particle a cell.
    s.J2 = s.I2 = s.K2 = kN;
    return s;
  }
};

Fixture& fixture() {
  // Built on the first call, ahead of the timed loop, and destroyed at program exit.
  static Fixture fx;
  return fx;
}

void report(benchmark::State& state, common::UnitFile& work, int32_t particles) {
  state.counters["particles/s"] =
      benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["work bytes/particle"] = static_cast<double>(work.size_bytes()) / particles;
  state.counters["transfers/particle"] = static_cast<double>(work.page_transfers()) / particles;
}

void BM_GeneratePerCell(benchmark::State& state) {
  Fixture& fx = fixture();
  partrack::ParticleState ps;
  ps.maximum = kN * kN * kN;
  for (auto _ : state) {
    // Emptying the state and reopening the work file count towards the time here, whereas the
    // reading benchmark pauses the clock for its opens.
    ps.clear();
    partrack::open_work_file(fx.io, partrack::kWorkFileUnit, kListing);
    genpar(fx.io, Fixture::whole(), partrack::ReleaseSchedule{}, partrack::GenparSettings{}, fx.g, fx.t, fx.f,
           nullptr, ps);
    benchmark::DoNotOptimize(ps.X.data());
    if (ps.count() != kN * kN * kN) state.SkipWithError("wrong particle count");
  }
  report(state, fx.units.at(partrack::kWorkFileUnit), ps.count());
}
BENCHMARK(BM_GeneratePerCell)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadLocationsFile(benchmark::State& state) {
  Fixture& fx = fixture();
  const fs::path file = fx.locations();
  partrack::ParticleState ps;
  ps.maximum = kN * kN * kN;
  partrack::LocationFileSettings set;
  set.unit = kLocations;
  set.HNOFLO = 1.0e30f;
  for (auto _ : state) {
    state.PauseTiming();
    partrack::open_work_file(fx.io, partrack::kWorkFileUnit, kListing);
    // Opened again for each pass so that reading starts at the first line.
    if (!fx.units.open(kLocations, file.string(), common::OpenStatus::Old, common::Form::Text)) std::abort();
    state.ResumeTiming();
    const int32_t n = read_start_locations(fx.io, set, partrack::TrackingOptions{}, fx.g, fx.t, fx.f, nullptr, ps);
    if (n != kN * kN * kN) state.SkipWithError("wrong particle count");
  }
  state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  report(state, fx.units.at(partrack::kWorkFileUnit), ps.count());
}
BENCHMARK(BM_ReadLocationsFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
