// Whole partrack runs on a generated steady model of 1,035,400 cells (62 columns, 334 rows, 50
// layers; constant heads on the west and east columns, recharge on top) with one particle in
// every variable-head cell, 1,002,000 in all: the real program in endpoint mode and in pathline
// mode, each in a child process (wall time and peak memory), beside the parts of the same work
// done on their own in this process: the tracking alone (flolin for every particle with the same
// flow data), the work file alone (the start records written, rewritten and read as a run does),
// and the endpoint records alone. Reports particles and cell moves per second, the share of each
// part, the ratio run / tracking of endpoint mode, and the peak memory against the grid, flow and
// particle arrays themselves. The particles make about 30 cell moves each (the share of the
// tracking grows with the length of the paths: the other parts cost the same per particle).
// The same runs on 1, 2, 4 and 8 tracking threads, and the tracking segment alone on as many
// (track_segment in this process, its work-file records included), (partrack --threads N) give the speed-up of the
// threads, with the load average of the machine beside them (the other runs are on 1 thread).
// The model is written once into a temporary folder, removed at the end (kept when the environment
// variable GWT_KEEP_TEMP is set).
//
// Beside these: the pathline run against the endpoint run, with the floor that the pathline
// file's bytes alone set (a plain write of as many bytes in 1 MiB writes into the same folder),
// and the pathline run with its files in the binary form (a third of the bytes);
// and the peak memory of the bundled example's two runs against the program's size at start (the
// peak of `partrack --version`, which loads the program and does nothing else).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/io.h"
#include "common/units.h"
#include "partrack/flowdata/dis.h"
#include "partrack/model/output_records.h"
#include "partrack/rundef/flow_data.h"
#include "partrack/run/segment.h"
#include "partrack/run/segment_threads.h"
#include "partrack/rundef/run_data.h"
#include "partrack/rundef/session.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/flolin.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/writep.h"
#include "bench/timing.h"
#include "tools/flowmodel/flow_model.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kNcol = 62, kNrow = 334, kNlay = 50;
constexpr int32_t kParticles = (kNcol - 2) * kNrow * kNlay;

using benchtiming::cpu_seconds;
using benchtiming::seconds_since;

// Wall-clock and CPU seconds of one piece of work.
struct Seconds {
  double wall = 0.0, cpu = 0.0;
};

template <class F>
Seconds timed(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpu_seconds();
  f();
  return {seconds_since(t0), cpu_seconds() - c0};
}

struct Run {
  Seconds time;  // CPU: user and system time of the child
  double peak_mb = 0.0;
  int64_t pathline_records = 0;
};

struct Fixture {
  fs::path dir;
  flowmodel::ModelRecipe recipe;
  Run endpoint, pathline, pathline_binary;
  std::map<std::pair<int, int>, Run> threaded;  // (pathline mode, threads)
  std::map<int, double> segment_wall;           // threads: wall seconds of the segment alone
  std::string load_before, load_after;          // /proc/loadavg around the threaded runs
  Seconds tracking, work_file, endpoint_writing;
  Seconds plain_write;        // the pathline file's bytes in plain 1 MiB writes
  int64_t pathline_bytes = 0;
  Run at_start, example_forward, example_backward;
  int64_t moves = 0;
  double arrays_mb = 0.0;  // grid, flow and particle arrays of the run

  ~Fixture() {
    std::error_code ec;
    if (!dir.empty() && !std::getenv("GWT_KEEP_TEMP")) fs::remove_all(dir, ec);
  }
};

void write_text(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The response file of a run on the name file `nam`.
std::string response(const std::string& nam, bool pathlines) {
  std::vector<std::string> a = {nam, "n", pathlines ? "2" : "1"};
  if (pathlines) a.push_back("n");
  const std::string box = "1 " + std::to_string(kNcol) + " 1 " + std::to_string(kNrow) + " 1 " + std::to_string(kNlay);
  for (const std::string& x : {std::string("2"), std::string("n"), std::string("1"), std::string("1"), std::string("n"),
                               std::string("n"), std::string("1"), box, std::string("1"), std::string("1 1 1"),
                               std::string("n"), std::string("n"), std::string("n"), std::string("n")})
    a.push_back(x);
  std::string r = "@[VELTRAK Version 4.00 (V4, Release 3, 7-2003) BATCH]\n";
  for (const std::string& x : a) r += "@RESPONSE:\n" + x + "\n";
  return r;
}

Fixture& fixture() {
  static Fixture fx = [] {
    Fixture f;
    char templ[] = "/tmp/bench_driver_XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    f.dir = templ;
    flowmodel::ModelRecipe& r = f.recipe;
    r.ncol = kNcol;
    r.nrow = kNrow;
    r.nlay = kNlay;
    r.cell_size = 50.0;
    r.top = 100.0;
    r.hk = 10.0;
    r.vk = 1.0;
    r.constant_head = flowmodel::ModelRecipe::ConstantHead::WestEast;
    r.ch_head = 100.0;
    r.ch_head_east = 95.0;
    r.recharge = 0.0005;
    r.max_iterations = 400;
    const auto t0 = std::chrono::steady_clock::now();
    flowmodel::write_model(r, f.dir.string(), "model");
    std::printf("model of %d cells written in %.1f s\n", kNcol * kNrow * kNlay, seconds_since(t0));

    std::string main = "0 1.0E+30 -1.0E+30 " + std::to_string(kParticles) + " 0 0\nTEXT\n";
    for (int32_t k = 0; k < kNlay; ++k) main += "0 ";
    main += "\n";
    const std::vector<int32_t> ib = flowmodel::ibound(r);
    for (int32_t k = 1; k <= kNlay; ++k) {
      main += "INTERNAL 1 (FREE) -1   IBOUND\n";
      for (int32_t i = 1; i <= kNrow; ++i) {
        for (int32_t j = 1; j <= kNcol; ++j)
          main += std::to_string(ib[static_cast<size_t>(j - 1 + kNcol * (i - 1 + kNrow * (k - 1)))]) + " ";
        main += "\n";
      }
    }
    for (int32_t k = 1; k <= kNlay; ++k) main += "CONSTANT 0.25   POROSITY\n";
    write_text(f.dir / "model.dat", main);
    main.replace(main.find("TEXT"), 4, "BINARY");
    write_text(f.dir / "binary.dat", main);
    // pathbin: pathline mode with the files in their binary form.
    for (const char* mode : {"endpoint", "pathline", "pathbin"}) {
      const std::string data = std::string(mode) == "pathbin" ? "binary.dat" : "model.dat";
      write_text(f.dir / (std::string(mode) + ".nam"),
                 "LIST 97 " + std::string(mode) + ".lst\nDIS 10 model.dis\nBUDGET 20 model.cbc\n"
                 "HEAD(BINARY) 30 model.hds\nMAIN 40 " + data + "\nENDPOINT 50 " + mode + ".end\nPATHLINE 51 " + mode +
                 ".pth\n");
      write_text(f.dir / (std::string(mode) + ".rsp"), response(std::string(mode) + ".nam", std::string(mode) != "endpoint"));
    }
    const double cells = static_cast<double>(kNcol) * kNrow * kNlay;
    // Grid: TOPELEV, BOTELEV, IBOUND, POROSITY, zones; flow: HEAD, QX, QY, QZ, QSS, QSTO, the
    // step's IBOUND; particles: the nine arrays. Four bytes each.
    f.arrays_mb = (12.0 * cells + 9.0 * kParticles) * 4.0 / 1.0e6;
    return f;
  }();
  return fx;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// The peak resident memory (VmHWM) of process `pid`, in MB; 0 when it cannot be read.
double peak_mb_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024.0 / 1.0e6;
  return 0.0;
}

// The real program with `args` in `dir`, in a child process: wall time and peak memory. The peak
// is the program's own, read from /proc as it exits (the child is traced to stop it there): the
// maximum resident size that wait4 reports would include this process's size at the fork.
Run run_program(const fs::path& dir, const std::vector<std::string>& args) {
  const std::string exe = GWT_PARTRACK_EXE;
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0 || chdir(dir.c_str()) != 0) _exit(126);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  Run r;
  int status = 0;
  rusage ru{};
  bool traced = false;
  for (;;) {
    if (wait4(pid, &status, 0, &ru) != pid) std::abort();
    if (!WIFSTOPPED(status)) break;
    int deliver = 0;
    if (!traced) {  // stopped at the exec: from now on stopped once more, as it exits
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
      traced = true;
    } else if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      r.peak_mb = peak_mb_of(pid);
    } else {
      deliver = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
  }
  r.time.wall = seconds_since(t0);
  r.time.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
               1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || r.peak_mb <= 0.0) {
    std::fprintf(stderr, "partrack %s failed\n", args.empty() ? "" : args.back().c_str());
    std::abort();
  }
  return r;
}

// One of the model's response files.
Run run_partrack(Fixture& fx, const std::string& mode, int threads = 1) {
  return run_program(fx.dir, {"--threads", std::to_string(threads), mode + ".rsp"});
}

// As many bytes as `p` holds, written in 1 MiB writes into a new file beside it (then removed).
Seconds plain_write(const fs::path& p, int64_t bytes) {
  const fs::path q = p.string() + ".plain";
  std::vector<char> block(size_t{1} << 20, 'x');
  const Seconds t = timed([&] {
    const int fd = open(q.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    for (int64_t left = bytes; left > 0;) {
      const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(block.size())));
      if (write(fd, block.data(), n) != static_cast<ssize_t>(n)) std::abort();
      left -= static_cast<int64_t>(n);
    }
    close(fd);
  });
  fs::remove(q);
  return t;
}

// Counts the pathline points of a tracking call without writing them.
class CountingSink final : public partrack::PathlineSink {
 public:
  int64_t points = 0;
  void point(int32_t, float, float, float, float, float, int32_t, int32_t, int32_t, int32_t) override { ++points; }
};

// The model's grid and flow data read as a run reads them, and the particles as it places them.
struct Tracking {
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  partrack::Session s{common::Io{con, units}, {}, {}, {}, {}};
  partrack::GridModel g;
  partrack::TimeStepTable t;
  partrack::CellFlowSet f;
  std::vector<partrack::TrackedParticle> start;

  explicit Tracking(const Fixture& fx) {
    units.open(97, (fx.dir / "alone.lst").string(), common::OpenStatus::New, common::Form::Text);
    units.open(10, (fx.dir / "model.dis").string(), common::OpenStatus::Old, common::Form::Text);
    units.open(20, (fx.dir / "model.cbc").string(), common::OpenStatus::Old, common::Form::Stream);
    units.open(30, (fx.dir / "model.hds").string(), common::OpenStatus::Old, common::Form::Stream);
    std::vector<int32_t> laycbd;
    partrack::read_dis(s.io, 10, 97, g, t, laycbd);
    g.LAYCON.assign(kNlay, 0);
    g.IBOUND = flowmodel::ibound(fx.recipe);
    g.POROSITY.assign(g.cells(), 0.25f);
    g.HDRY = -1.0e30f;
    s.registry.slot_unit[6] = -20;
    s.registry.slot_unit[7] = -30;
    partrack::FlowData d;
    d.head.hdry = -1.0e30f;
    d.head.hnoflo = 1.0e30f;
    partrack::hqdata(s, d, g, t, f, partrack::kCbfNone, "", 0);
    g.IBOUND = f.IBOUND;  // zone 1 everywhere: the marked codes are the step's
    for (int32_t k = 1; k <= kNlay; ++k)
      for (int32_t i = 1; i <= kNrow; ++i)
        for (int32_t j = 2; j < kNcol; ++j) {
          partrack::TrackedParticle p;
          p.number = static_cast<int32_t>(start.size()) + 1;
          p.J = j;
          p.I = i;
          p.K = k;
          p.X = 0.5f * (g.XEDGE[static_cast<size_t>(j - 2)] + g.XEDGE[static_cast<size_t>(j - 1)]);
          p.Y = 0.5f * (g.YEDGE[static_cast<size_t>(i - 1)] + (i < kNrow ? g.YEDGE[static_cast<size_t>(i)] : 0.0f));
          p.ZL = 0.5f;
          p.start_cell = g.node(j, i, k);
          start.push_back(p);
        }
  }
  // Every particle tracked as the run's one segment tracks it; returns the pathline points.
  int64_t track(partrack::PathlineSink* sink) {
    partrack::TrackingOptions opt;
    opt.output_mode = sink ? 1 : 0;
    const partrack::TrackingContext ctx{1, 1, 97, &units, sink};
    int64_t moving = 0;
    for (const partrack::TrackedParticle& p0 : start) {
      partrack::TrackedParticle p = p0;
      moving += partrack::flolin(p, 1.0e29f, partrack::kLimitTimePoint, g, f, opt, ctx) > 0;
    }
    benchmark::DoNotOptimize(moving);
    return sink ? static_cast<CountingSink*>(sink)->points : 0;
  }
};

// The one segment of a steady run for every particle, as the driver tracks it (track_segment,
// with the termination codes written to the work file), on `threads` threads.
double segment_on_threads(Tracking& tr, int threads) {
  static partrack::RunData run = [&] {
    partrack::RunData r;
    r.grid = tr.g;
    r.cells = tr.f;
    r.steps.STEADY = 1;
    partrack::open_work_file(tr.s.io, partrack::kWorkFileUnit, 97);
    return r;
  }();
  partrack::ParticleState& ps = run.particles;
  ps.clear();
  for (const partrack::TrackedParticle& p : tr.start) {
    const int32_t n = ps.add(p.J, p.I, p.K, p.X, p.Y, p.ZL);
    ps.T.back() = partrack::kReleased;
    ps.start_cell.back() = p.start_cell;
    partrack::write_start_record(tr.s.io, partrack::kWorkFileUnit, n, {p.X, p.Y, p.ZL, 0, 0.0f, 1});
  }
  tr.s.threads = threads;
  partrack::SegmentThreads team(threads);
  partrack::Segment seg;
  seg.end = 1.0e29f;
  seg.limit_code = partrack::kLimitTimePoint;
  int32_t last = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int32_t active = partrack::track_segment(tr.s, run, seg, {}, last, threads > 1 ? &team : nullptr);
  const double wall = seconds_since(t0);
  benchmark::DoNotOptimize(active);
  return wall;
}

// The work file as a run uses it: every start record written at generation, read and rewritten
// when the particle stops, and read twice by the summary.
void work_file(const Fixture& fx) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  units.open(97, (fx.dir / "work.lst").string(), common::OpenStatus::New, common::Form::Text);
  partrack::open_work_file(io, partrack::kWorkFileUnit, 97);
  for (int32_t n = 1; n <= kParticles; ++n)
    partrack::write_start_record(io, partrack::kWorkFileUnit, n, {1.0f, 2.0f, 0.5f, 0, 0.0f, 0});
  for (int32_t n = 1; n <= kParticles; ++n) {
    partrack::StartRecord r = partrack::read_start_record(io, partrack::kWorkFileUnit, n, 97);
    r.code = 11;
    partrack::write_start_record(io, partrack::kWorkFileUnit, n, r);
  }
  int64_t sum = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t n = 1; n <= kParticles; ++n) sum += partrack::read_start_record(io, partrack::kWorkFileUnit, n, 97).code;
  benchmark::DoNotOptimize(sum);
}

void endpoint_writing(const Fixture& fx) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  units.open(50, (fx.dir / "alone.end").string(), common::OpenStatus::New, common::Form::Text);
  partrack::filhdr(io, 50, "VELTRAK Version 4.00 (V4, Release 3, 7-2003)", 0, 0.0f);
  partrack::RecordFile out(units, 50, 0, kNrow, kNcol);
  partrack::EndpointRecord e{.izone = 1, .j = 21, .i = 500, .k = 25, .x = 1049.37f, .y = 24975.2f, .zl = 0.51234f,
                             .t = 12345.6f, .z = 50.1234f, .x0 = 525.0f, .y0 = 24975.0f, .zl0 = 0.5f, .j0 = 11,
                             .i0 = 500, .k0 = 25, .izone0 = 1, .kstp = 1, .icode = 11, .tr = 0.0f};
  for (int32_t n = 0; n < kParticles; ++n) {
    e.x += 1.0e-3f;
    partrack::writep(out, e);
  }
  units.close_all();
}

int64_t lines_of(const fs::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return 0;
  std::vector<char> buf(1 << 20);
  int64_t n = 0;
  for (size_t got; (got = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
    for (size_t k = 0; k < got; ++k) n += buf[k] == '\n';
  std::fclose(f);
  return n;
}

void BM_RunEndpointMode(benchmark::State& state) {
  Fixture& fx = fixture();
  for (auto _ : state) {
    fx.endpoint = run_partrack(fx, "endpoint");
    state.SetIterationTime(fx.endpoint.time.wall);
  }
  state.counters["cpu_s"] = fx.endpoint.time.cpu;
  state.counters["peak_MB"] = fx.endpoint.peak_mb;
}

void BM_RunPathlineMode(benchmark::State& state) {
  Fixture& fx = fixture();
  for (auto _ : state) {
    fx.pathline = run_partrack(fx, "pathline");
    state.SetIterationTime(fx.pathline.time.wall);
  }
  fx.pathline.pathline_records = lines_of(fx.dir / "pathline.pth") - 1;
  fx.pathline_bytes = static_cast<int64_t>(fs::file_size(fx.dir / "pathline.pth"));
  fs::remove(fx.dir / "pathline.pth");
  fx.plain_write = plain_write(fx.dir / "pathline.pth", fx.pathline_bytes);
  state.counters["cpu_s"] = fx.pathline.time.cpu;
  state.counters["peak_MB"] = fx.pathline.peak_mb;
  state.counters["pathline_records"] = static_cast<double>(fx.pathline.pathline_records);
}

void BM_RunPathlineModeBinary(benchmark::State& state) {
  Fixture& fx = fixture();
  for (auto _ : state) {
    fx.pathline_binary = run_partrack(fx, "pathbin");
    state.SetIterationTime(fx.pathline_binary.time.wall);
  }
  fs::remove(fx.dir / "pathbin.pth");
  state.counters["cpu_s"] = fx.pathline_binary.time.cpu;
  state.counters["peak_MB"] = fx.pathline_binary.peak_mb;
}

// Endpoint (range 0 = 0) or pathline mode on range 1 threads.
void BM_RunThreads(benchmark::State& state) {
  Fixture& fx = fixture();
  const int pathlines = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  if (fx.threaded.empty()) fx.load_before = load_average();
  Run& r = fx.threaded[{pathlines, threads}];
  for (auto _ : state) {
    r = run_partrack(fx, pathlines ? "pathline" : "endpoint", threads);
    state.SetIterationTime(r.time.wall);
  }
  if (pathlines) fs::remove(fx.dir / "pathline.pth");
  fx.load_after = load_average();
  state.counters["cpu_s"] = r.time.cpu;
  state.counters["peak_MB"] = r.peak_mb;
}

void BM_TrackingAlone(benchmark::State& state) {
  Fixture& fx = fixture();
  Tracking tr(fx);
  CountingSink count;
  fx.moves = tr.track(&count) - 2 * static_cast<int64_t>(tr.start.size());  // less the call's first and last points
  for (auto _ : state) {
    fx.tracking = timed([&] { tr.track(nullptr); });
    state.SetIterationTime(fx.tracking.wall);
  }
  state.counters["cpu_s"] = fx.tracking.cpu;
  state.counters["moves_per_s"] = static_cast<double>(fx.moves) / fx.tracking.cpu;
}

void BM_SegmentThreads(benchmark::State& state) {
  Fixture& fx = fixture();
  static Tracking tr(fx);
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    fx.segment_wall[threads] = segment_on_threads(tr, threads);
    state.SetIterationTime(fx.segment_wall[threads]);
  }
}

void BM_WorkFileAlone(benchmark::State& state) {
  Fixture& fx = fixture();
  for (auto _ : state) {
    fx.work_file = timed([&] { work_file(fx); });
    state.SetIterationTime(fx.work_file.wall);
  }
  state.counters["cpu_s"] = fx.work_file.cpu;
}

void BM_EndpointWritingAlone(benchmark::State& state) {
  Fixture& fx = fixture();
  for (auto _ : state) {
    fx.endpoint_writing = timed([&] { endpoint_writing(fx); });
    state.SetIterationTime(fx.endpoint_writing.wall);
  }
  state.counters["cpu_s"] = fx.endpoint_writing.cpu;
}

// The bundled example's two runs in a copy of examples/basic, and the program doing nothing.
void BM_BundledExampleMemory(benchmark::State& state) {
  Fixture& fx = fixture();
  const fs::path dir = fx.dir / "example";
  fs::create_directories(dir);
  fs::copy(fs::path(GWT_SOURCE_DIR) / "examples" / "basic", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (auto _ : state) {
    fx.at_start = run_program(dir, {"--version"});
    fx.example_forward = run_program(dir, {"forward.rsp"});
    fx.example_backward = run_program(dir, {"backward.rsp"});
    state.SetIterationTime(fx.example_forward.time.wall + fx.example_backward.time.wall);
  }
  state.counters["start_MB"] = fx.at_start.peak_mb;
  state.counters["forward_peak_MB"] = fx.example_forward.peak_mb;
  state.counters["backward_peak_MB"] = fx.example_backward.peak_mb;
}

BENCHMARK(BM_RunEndpointMode)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RunPathlineMode)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RunPathlineModeBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RunThreads)->ArgsProduct({{0, 1}, {1, 2, 4, 8}})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SegmentThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TrackingAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WorkFileAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EndpointWritingAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BundledExampleMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shares are of CPU time, each part's own against the run's (the wall clock of a shared
// machine, and the disk's write-back, vary too much from one measurement to the next). The two
// runs track alike, so the pathline run's extra time is its writing of the pathline records.
void report(const Fixture& fx) {
  auto share = [](const char* what, double part, double whole) {
    std::printf("    %-16s %7.2f s CPU  %5.1f %%\n", what, part, 100.0 * part / whole);
  };
  // The mode figures need the runs and the parts measured alone; a filtered run may lack them.
  if (fx.endpoint.time.wall > 0.0 && fx.pathline.time.wall > 0.0 && fx.tracking.cpu > 0.0) {
    const double rest = fx.endpoint.time.cpu - fx.tracking.cpu - fx.work_file.cpu - fx.endpoint_writing.cpu;
    const double pathline_output = fx.pathline.time.cpu - fx.endpoint.time.cpu + fx.endpoint_writing.cpu;
    for (const auto& [mode, run, out] : {std::tuple{"endpoint", fx.endpoint, fx.endpoint_writing.cpu},
                                         std::tuple{"pathline", fx.pathline, pathline_output}}) {
      std::printf("%s mode: %.2f s wall, %.2f s CPU; %.0f particles/s, %.0f cell moves/s (wall); peak memory %.0f MB\n",
                  mode, run.time.wall, run.time.cpu, kParticles / run.time.wall,
                  static_cast<double>(fx.moves) / run.time.wall, run.peak_mb);
      share("flolin", fx.tracking.cpu, run.time.cpu);
      share("work file", fx.work_file.cpu, run.time.cpu);
      share("output writing", out, run.time.cpu);
      share("the rest", rest, run.time.cpu);
    }
    std::printf("%d particles, %lld cell moves (%.1f a particle), %lld pathline records\n", kParticles,
                static_cast<long long>(fx.moves), static_cast<double>(fx.moves) / kParticles,
                static_cast<long long>(fx.pathline.pathline_records));
    std::printf("endpoint run / tracking alone: %.2f CPU, %.2f wall (aim: 1.3 at most)\n",
                fx.endpoint.time.cpu / fx.tracking.cpu, fx.endpoint.time.wall / fx.tracking.wall);
    std::printf("peak memory / grid, flow and particle arrays (%.0f MB): endpoint %.2f, pathline %.2f (aim: 1.3 at most)\n",
                fx.arrays_mb, fx.endpoint.peak_mb / fx.arrays_mb, fx.pathline.peak_mb / fx.arrays_mb);
  }
  if (fx.pathline_bytes > 0) {
    const double floor_wall = (fx.endpoint.time.wall + fx.plain_write.wall) / fx.endpoint.time.wall;
    const double floor_cpu = (fx.endpoint.time.cpu + fx.plain_write.cpu) / fx.endpoint.time.cpu;
    std::printf("pathline run / endpoint run: %.2f wall, %.2f CPU (aim: 1.5 at most); a plain write of the pathline "
                "file's %.0f MB takes %.2f s wall, %.2f s CPU: the floor of the ratio is %.2f wall, %.2f CPU\n",
                fx.pathline.time.wall / fx.endpoint.time.wall, fx.pathline.time.cpu / fx.endpoint.time.cpu,
                static_cast<double>(fx.pathline_bytes) / 1.0e6, fx.plain_write.wall, fx.plain_write.cpu, floor_wall,
                floor_cpu);
  }
  if (fx.pathline_binary.time.wall > 0.0)
    std::printf("pathline run, binary form / endpoint run: %.2f wall, %.2f CPU\n",
                fx.pathline_binary.time.wall / fx.endpoint.time.wall, fx.pathline_binary.time.cpu / fx.endpoint.time.cpu);
  if (fx.at_start.peak_mb > 0.0) {
    std::printf("bundled example: peak memory forward %.1f MB, backward %.1f MB, the program at start %.1f MB: "
                "%.2f and %.2f (aim: 2 at most)\n",
                fx.example_forward.peak_mb, fx.example_backward.peak_mb, fx.at_start.peak_mb,
                fx.example_forward.peak_mb / fx.at_start.peak_mb, fx.example_backward.peak_mb / fx.at_start.peak_mb);
  }
  if (fx.threaded.empty() && fx.segment_wall.empty()) return;
  std::printf("tracking threads (%ld processors online; load average %s before, %s after):\n",
              sysconf(_SC_NPROCESSORS_ONLN), fx.load_before.c_str(), fx.load_after.c_str());
  for (int pathlines : {0, 1}) {
    const auto one = fx.threaded.find({pathlines, 1});
    if (one == fx.threaded.end()) continue;
    std::printf("  %s mode:", pathlines ? "pathline" : "endpoint");
    for (const auto& [key, run] : fx.threaded)
      if (key.first == pathlines)
        std::printf("  %d: %.2f s (%.2fx)", key.second, run.time.wall, one->second.time.wall / run.time.wall);
    std::printf("\n");
  }
  if (fx.segment_wall.count(1)) {
    std::printf("  the segment alone:");
    for (const auto& [threads, wall] : fx.segment_wall)
      std::printf("  %d: %.2f s (%.2fx)", threads, wall, fx.segment_wall.at(1) / wall);
    std::printf("\n");
  }
  std::printf("  aims: 1.8x on 2, 3.2x on 4, 5.5x on 8 threads\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  report(fixture());
  benchmark::Shutdown();
  return 0;
}
