// The record writers of the endpoint, pathline and time-series files (full and compact text, and
// binary) on a RecordFile, as a run writes them, each beside a plain buffered write of the same
// bytes: the records' lines (or packed binary records) prepared beforehand, written through the
// unit file (write_text or write_bytes, into its write buffer) and through stdio (fwrite into a
// FILE's buffer). Everything goes to the null
// device, so the figures compare formatting with copying, not the disk. The records are 4,096
// everyday ones (coordinates, local z, elevations, times, cells, particle numbers), written in turn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "partrack/model/output_records.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/record_file.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"

namespace {

using namespace partrack;

constexpr int kUnit = 92;
// The number of records of each kind, and of prepared strings per layout. The timed loops wrap
// their index at this value without looking at the vector's size, so each vector they walk must
// hold exactly this many entries.
constexpr size_t kRing = 4096;
// Both the record file under test and the prepared compact and binary records take their node
// numbers from these two sizes, and the random cells are drawn within them. Changing them in one
// place only would make the two sides write different bytes.
constexpr int32_t kNrow = 120, kNcol = 250;

// The fixed seed makes each run of the program produce the same records, so timings from separate
// runs compare like with like. The multiplication relies on unsigned 64-bit wraparound as its
// modulus.
struct Lcg {
  uint64_t s = 12345;
  // Keeps the top 53 bits of the state, as many as a double holds exactly, and scales them by
  // 2^-53, so the largest result is 1 - 2^-53 and never 1.
  double u() {  // [0, 1)
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) * 0x1p-53;
  }
  // The narrowing to float can round a draw just below hi up to hi itself, so the upper end is
  // included here although u() stays under 1.
  float real(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * u()); }
  // Gives 1 to n inclusive, because u() < 1 keeps the truncated product at n - 1 or less. With n =
  // 250, a draw of 0.5 gives 1 + 125 = 126.
  int32_t cell(int32_t n) { return 1 + static_cast<int32_t>(u() * n); }
};

struct Records {
  std::vector<EndpointRecord> endpoint;
  std::vector<PathlineRecord> pathline;
  std::vector<TimeSeriesRecord> series;
  // The draws inside each braced list happen from left to right, so the order of the fields is
  // part of the sequence: adding, removing or moving one draw changes the values after it.
  Records() {
    Lcg g;
    for (size_t n = 0; n < kRing; ++n) {
      // Particle numbers run 1, 38, 75 and so on up to 1 + 4095 * 37 = 151516, so the integer
      // fields see widths from one to six digits.
      const int32_t ip = static_cast<int32_t>(1 + n * 37);
      const float t = g.real(0.0, 36500.0);
      endpoint.push_back({.izone = 1, .j = g.cell(kNcol), .i = g.cell(kNrow), .k = g.cell(5), .x = g.real(0, 25000),
                          .y = g.real(0, 12000), .zl = g.real(0, 1), .t = t, .z = g.real(-50, 120),
                          .x0 = g.real(0, 25000), .y0 = g.real(0, 12000), .zl0 = g.real(0, 1), .j0 = g.cell(kNcol),
                          .i0 = g.cell(kNrow), .k0 = g.cell(5), .izone0 = 1, .kstp = g.cell(900),
                          .icode = 10 * g.cell(900) + 1, .tr = 0.0f});
      // About one time in ten is negated, so that the writer also meets records with a minus sign
      // in the time field.
      pathline.push_back({.ip = ip, .x = g.real(0, 25000), .y = g.real(0, 12000), .zl = g.real(0, 1),
                          .z = g.real(-50, 120), .t = g.u() < 0.1 ? -t : t, .j = g.cell(kNcol), .i = g.cell(kNrow),
                          .k = g.cell(5), .kstp = g.cell(900)});
      series.push_back({.itp = g.cell(40), .ip = ip, .j = g.cell(kNcol), .i = g.cell(kNrow), .k = g.cell(5),
                        .x = g.real(0, 25000), .y = g.real(0, 12000), .z = g.real(-50, 120), .zl = g.real(0, 1),
                        .t = t, .kstp = g.cell(900)});
    }
  }
};
const Records& records() {
  static const Records r;
  return r;
}

// A unit file on the null device, and the record file of `form` on it.
struct NullFile {
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  // Refers to the entry inside units, so it is declared last: members are initialised in
  // declaration order, and the comma expression below opens the unit before looking it up.
  common::UnitFile& f;
  explicit NullFile(common::Form form = common::Form::Text)
      : f((units.open(kUnit, "/dev/null", common::OpenStatus::New, form), units.at(kUnit))) {}
};

// Times one record per iteration. The caller states bytes, the size of one record with its line
// end; it is not measured, and only the throughput figure depends on it, so it must be updated
// when a layout changes.
template <class Rec>
void run_writer(benchmark::State& state, int32_t form, void (*write)(RecordFile&, const Rec&),
                const std::vector<Rec>& recs, size_t bytes) {
  NullFile nf(form == kFormBinary ? common::Form::Stream : common::Form::Text);
  // Declared after nf, so it is destroyed first, while the unit file it was built on still exists.
  RecordFile out(nf.f, form, kNrow, kNcol);
  size_t n = 0;
  for (auto _ : state) {
    write(out, recs[n]);
    n = (n + 1) % kRing;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Gives the compact layouts' field lists their node numbers.
struct Grid {
  int32_t node(int32_t j, int32_t i, int32_t k) const { return node_number(j, i, k, kNrow, kNcol); }
};

// The same records' lines, prepared once with the general engine.
template <class Rec, class Fields>
std::vector<std::string> lines(const char* format, const std::vector<Rec>& recs, Fields fields) {
  const fortran::Format f(format);
  std::vector<std::string> out;
  const Grid grid;
  for (const Rec& r : recs) {
    std::string s;
    // The callable must pass its values in the order the format expects, which is not always the
    // order of the struct's members.
    fields(f, s, grid, r);
    // fwrite adds no line end of its own, so it has to be part of the prepared bytes.
    s.push_back('\n');
    out.push_back(s);
  }
  return out;
}

// The records of a binary form, packed once.
template <class L>
std::vector<std::string> packed(const std::vector<typename L::Record>& recs) {
  std::vector<std::string> out;
  for (const typename L::Record& r : recs) {
    // A copy, because the next step stores node numbers in the record and the source is const.
    // That step must come before node_fields, which hands the finished values to the packer.
    typename L::Record n = r;
    L::cells(n, [](int32_t j, int32_t i, int32_t k, int32_t& node) {
      node = node_number(j, i, k, kNrow, kNcol);
      return true;
    });
    L::node_fields(n, [&](const auto&... v) {
      const auto rec = pack_words<L::kBytes>(v...);
      // The explicit length matters: packed bytes may contain zeros, and a string built from the
      // pointer alone would stop at the first one.
      out.emplace_back(reinterpret_cast<const char*>(rec.b), L::kBytes);
    });
  }
  return out;
}

void run_unit_write(benchmark::State& state, const std::vector<std::string>& text, bool binary) {
  NullFile nf(binary ? common::Form::Stream : common::Form::Text);
  size_t n = 0;
  for (auto _ : state) {
    if (binary)
      nf.f.write_bytes(text[n].data(), text[n].size());
    else
      nf.f.write_text(text[n]);
    n = (n + 1) % kRing;
  }
  // Counts the first entry's length for each write, which relies on the entries of one layout
  // being equally long.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text[0].size()));
}

void run_stdio_write(benchmark::State& state, const std::vector<std::string>& text) {
  std::FILE* f = std::fopen("/dev/null", "wb");
  // Has to come before the first write to the stream. At 96 bytes a line, this buffer of 131072
  // bytes is flushed about every 1365 lines.
  std::setvbuf(f, nullptr, _IOFBF, size_t{1} << 17);
  size_t n = 0;
  for (auto _ : state) {
    std::fwrite(text[n].data(), 1, text[n].size(), f);
    n = (n + 1) % kRing;
  }
  std::fclose(f);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text[0].size()));
}

// Pairs a writer with the function that prepares the same bytes by another route. Both are
// deferred calls, so building the table formats nothing.
struct Layout {
  const char* name;
  std::function<void(benchmark::State&)> writer;
  std::function<std::vector<std::string>()> text;
  bool binary = false;
};

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> l = [] {
    // The lambdas below run long after this function returns; what they capture through r is the
    // static Records object, which is still there.
    const Records& r = records();
    std::vector<Layout> v;
    v.push_back({"EndpointFull", [&](benchmark::State& s) { run_writer(s, kFormFull, writep, r.endpoint, 168); },
                 [&] {
                   return lines(kEndpointFull, r.endpoint, [](auto& f, std::string& s, auto&, const EndpointRecord& e) {
                     // z goes before zl here, although the struct holds zl, t and then z.
                     f(s, e.izone, e.j, e.i, e.k, e.x, e.y, e.z, e.zl, e.t, e.x0, e.y0, e.zl0, e.j0, e.i0, e.k0,
                       e.izone0, e.kstp, e.icode, e.tr);
                   });
                 }});
    v.push_back({"EndpointCompact",
                 [&](benchmark::State& s) { run_writer(s, kFormCompact, writep, r.endpoint, 139); },
                 [&] {
                   return lines(kEndpointCompact, r.endpoint,
                                [](auto& f, std::string& s, auto& g, const EndpointRecord& e) {
                                  // Each j, i, k triple becomes one node number and z is left out,
                                  // which brings the record from 168 bytes to 139.
                                  f(s, e.izone, g.node(e.j, e.i, e.k), e.x, e.y, e.zl, e.t, e.x0, e.y0, e.zl0,
                                    g.node(e.j0, e.i0, e.k0), e.izone0, e.kstp, e.icode, e.tr);
                                });
                 }});
    v.push_back({"PathlineFull", [&](benchmark::State& s) { run_writer(s, kFormFull, writpl, r.pathline, 96); },
                 [&] {
                   return lines(kPathlineFull, r.pathline, [](auto& f, std::string& s, auto&, const PathlineRecord& p) {
                     f(s, p.ip, p.x, p.y, p.zl, p.z, p.t, p.j, p.i, p.k, p.kstp);
                   });
                 }});
    v.push_back({"PathlineCompact",
                 [&](benchmark::State& s) { run_writer(s, kFormCompact, writpl, r.pathline, 89); },
                 [&] {
                   return lines(kPathlineCompact, r.pathline,
                                [](auto& f, std::string& s, auto& g, const PathlineRecord& p) {
                                  // Unlike the compact endpoint, this one keeps z; only the cell
                                  // triple shrinks, from 96 bytes to 89.
                                  f(s, p.ip, p.x, p.y, p.zl, p.z, p.t, g.node(p.j, p.i, p.k), p.kstp);
                                });
                 }});
    v.push_back({"TimeSeriesFull", [&](benchmark::State& s) { run_writer(s, kFormFull, writts, r.series, 101); },
                 [&] {
                   return lines(kTimeSeriesFull, r.series, [](auto& f, std::string& s, auto&, const TimeSeriesRecord& t) {
                     f(s, t.itp, t.ip, t.j, t.i, t.k, t.x, t.y, t.z, t.zl, t.t, t.kstp);
                   });
                 }});
    v.push_back({"TimeSeriesCompact",
                 [&](benchmark::State& s) { run_writer(s, kFormCompact, writts, r.series, 94); },
                 [&] {
                   return lines(kTimeSeriesCompact, r.series,
                                [](auto& f, std::string& s, auto& g, const TimeSeriesRecord& t) {
                                  f(s, t.itp, t.ip, g.node(t.j, t.i, t.k), t.x, t.y, t.z, t.zl, t.t, t.kstp);
                                });
                 }});
    // The trailing true makes the copy benchmark open a stream unit and use write_bytes. The size
    // given to run_writer should equal the layout's kBytes, so that its throughput compares with
    // that of the copies.
    v.push_back({"EndpointBinary", [&](benchmark::State& s) { run_writer(s, kFormBinary, writep, r.endpoint, 56); },
                 [&] { return packed<EndpointLayout>(r.endpoint); }, true});
    v.push_back({"PathlineBinary", [&](benchmark::State& s) { run_writer(s, kFormBinary, writpl, r.pathline, 32); },
                 [&] { return packed<PathlineLayout>(r.pathline); }, true});
    v.push_back({"TimeSeriesBinary", [&](benchmark::State& s) { run_writer(s, kFormBinary, writts, r.series, 36); },
                 [&] { return packed<TimeSeriesLayout>(r.series); }, true});
    return v;
  }();
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  // Sized once, before the loop, because the registered lambdas keep references to its elements;
  // growing the vector later would leave them dangling.
  static std::vector<std::vector<std::string>> texts(layouts().size());  // kept while benchmarks run
  for (size_t k = 0; k < layouts().size(); ++k) {
    const Layout& l = layouts()[k];
    // Runs before the command line is parsed, so the strings of all layouts are prepared even when
    // a filter selects only a few benchmarks.
    texts[k] = l.text();
    const std::vector<std::string>& text = texts[k];
    benchmark::RegisterBenchmark((std::string(l.name) + "/writer").c_str(), l.writer);
    benchmark::RegisterBenchmark((std::string(l.name) + "/unit_write_of_same_bytes").c_str(),
                                 [&text, &l](benchmark::State& s) { run_unit_write(s, text, l.binary); });
    benchmark::RegisterBenchmark((std::string(l.name) + "/stdio_fwrite_of_same_bytes").c_str(),
                                 [&text](benchmark::State& s) { run_stdio_write(s, text); });
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
