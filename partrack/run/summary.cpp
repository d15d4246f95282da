// The run summary: categories, endpoint records, status lines, travel-time statistics (two passes
// over the start records: the average first, then the share at or below it) and the report.
#include "partrack/run/summary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "partrack/input/listing.h"
#include "partrack/model/defaults.h"
#include "partrack/model/discharge_mark.h"
#include "partrack/model/nd2ijk.h"
#include "partrack/model/output_records.h"
#include "partrack/run/worker_team.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/writep.h"

namespace partrack {

namespace {

constexpr int32_t kStatusLines = 1000;

// Category of a termination code: code mod 10 for a code of 0 or more (0 active, 1 stopped at a
// sink, source or boundary, 2 stopped in the stop zone), else the code (-1 stranded, -2 never
// released).
int32_t category_of(int32_t code) { return code >= 0 ? code % 10 : code; }

// Counters of the categories 0, 1, 2, -1 and -2.
struct Counts {
  std::array<int32_t, 5> n{};
  static int slot(int32_t category) {
    switch (category) {
      case 0: return 0;
      case 1: return 1;
      case 2: return 2;
      case -1: return 3;
      case -2: return 4;
      default: return -1;
    }
  }
  void add(int32_t category) {
    const int k = slot(category);
    if (k >= 0) ++n[static_cast<size_t>(k)];
  }
  int32_t of(int32_t category) const { return n[static_cast<size_t>(slot(category))]; }
};

// Zone of a cell: its marked IBOUND code's magnitude without the discharge mark; 0 for a cell
// outside the grid.
int32_t zone_at(const GridModel& g, int32_t j, int32_t i, int32_t k) {
  if (j < 1 || j > g.NCOL || i < 1 || i > g.NROW || k < 1 || k > g.NLAY) return 0;
  return zone_of(g.IBOUND[g.cell(j, i, k)]);
}

// " PARTICLE " I6 and the text of its category, or nothing for any other category.
void status_line(std::string& line, int32_t particle, int32_t category, int32_t i, int32_t j, int32_t k, float t) {
  static const fortran::Format cell("(' PARTICLE ',I6,A,I3,', COL ',I3,', LAY ',I3,'  TIME= ',1PE11.4)");
  static const fortran::Format not_released("(' PARTICLE ',I6,' WAS NOT RELEASED')");
  line.clear();
  const char* text = nullptr;
  switch (category) {
    case 2: text = "  WAS STOPPED IN ROW "; break;
    case 1: text = "        EXITS IN ROW "; break;
    case -1: text = " WAS STRANDED IN ROW "; break;
    case 0: text = "    IS ACTIVE IN ROW "; break;
    case -2: not_released(line, particle); return;
    default: return;
  }
  cell(line, particle, text, i, j, k, t);
}

struct Statistics {
  float minimum = 1.0e30f, maximum = 0.0f, average = 0.0f, percent = 0.0f;
  double sum = 0.0;
  int32_t counted = 0, below = 0;
  void add(float travel) {
    ++counted;
    sum += travel;
    if (travel < minimum) minimum = travel;
    if (travel > maximum) maximum = travel;
  }
};

std::vector<std::string> report(const TrackingOptions& opt, const Statistics& st, const Counts& c, int32_t np) {
  std::vector<std::string> out;
  out.emplace_back();
  std::string line;
  if (opt.endpoint_option == 0) {
    line = " TRAVEL TIME SUMMARY FOR ALL PARTICLES:";
  } else {
    line = " TRAVEL TIME SUMMARY FOR PARTICLES TERMINATING IN ZONE ";
    fortran::put_i(line, opt.stop_zone, 4);
    line += ":";
  }
  out.push_back(line);
  const std::pair<const char*, float> times[] = {
      {" MINIMUM TRAVEL TIME = ", st.minimum}, {" MAXIMUM TRAVEL TIME = ", st.maximum}, {" AVERAGE TRAVEL TIME = ", st.average}};
  for (const auto& [text, v] : times) {
    line = text;
    fortran::put_e(line, v, 13, 5, 1);
    out.push_back(line);
  }
  line.assign(1, ' ');
  fortran::put_f(line, st.percent, 6, 1);
  line += "% OF THE PARTICLES HAD TRAVEL TIMES LESS THAN THE AVERAGE TRAVEL TIME";
  out.push_back(line);
  out.emplace_back();
  const bool forward = opt.direction == 0;
  const std::pair<int32_t, const char*> counts[] = {
      {c.of(0), " PARTICLES REMAIN ACTIVE"},
      {c.of(1), " PARTICLES STOPPED AT INTERNAL SINKS/SOURCES OR BOUNDARIES"},
      {c.of(2), " PARTICLES STOPPED IN AN AUTOMATIC TERMINATION ZONE"},
      {c.of(-1), " PARTICLES WERE STRANDED IN INACTIVE CELLS"},
      {c.of(-2), " PARTICLES WERE NOT RELEASED"}};
  for (size_t n = 0; n < (forward ? 5u : 4u); ++n) {
    line.assign(1, ' ');
    fortran::put_i(line, counts[n].first, 7);
    line += counts[n].second;
    out.push_back(line);
  }
  out.emplace_back(" -----");
  const int32_t accounted = c.of(0) + c.of(1) + c.of(2) + c.of(-1) + (forward ? c.of(-2) : 0);
  line.assign(1, ' ');
  fortran::put_i(line, accounted, 7);
  line += " PARTICLES ACCOUNTED FOR OUT OF A TOTAL OF ";
  fortran::put_i(line, np, 7);
  out.push_back(line);
  return out;
}

// The first pass of the summary, a block of particles at a time: the owner reads the block's
// start records (and writes the first particles' status lines); the particles' categories, zones
// and endpoint records are then worked out piece by piece on the run's other threads, each
// piece's records formatted by writep into the piece's own bytes, while the owner reads the next
// block; the owner adds the counts and the travel times in particle order (the sum is a double
// sum, whose value depends on the order) and writes the pieces to the endpoint file in order. The
// file and the figures are exactly those of one record after the other. On one thread the owner
// works out each block itself.
class FirstPass final : public TeamJob {
 public:
  // Pieces of 16 to 512 particles, enough of them for the threads; 16 pieces a block.
  static constexpr size_t kPieces = 16;
  static size_t piece_size(int32_t particles, int32_t threads) {
    return std::clamp<size_t>(static_cast<size_t>(std::max(particles, 0)) / (8 * static_cast<size_t>(threads)), 16, 512);
  }

  FirstPass(Session& s, const RunData& run, RecordFile& endpoints, int32_t last_tracked_step)
      : s_(s), run_(run), endpoints_(endpoints), last_tracked_step_(last_tracked_step),
        piece_(piece_size(run.particles.count(), std::max(s.threads, 1))),
        team_(s.threads > 1 && static_cast<size_t>(std::max(run.particles.count(), 0)) > piece_ ? s.threads : 1) {
    const size_t n = std::min(kPieces * piece_, static_cast<size_t>(std::max(run.particles.count(), 0)));
    for (size_t b = 0; b < (team_.size() > 1 ? 2u : 1u); ++b) {
      Block& k = blocks_[b];
      k.records.resize(n);
      k.travel.resize(n);
      k.counted.resize(n);
      k.pieces.resize(kPieces);
    }
  }

  void run(bool status_lines, Counts& counts, Statistics& st) {
    const ParticleState& ps = run_.particles;
    const int32_t iout = s_.listing_unit();
    const int32_t np = ps.count();
    std::string line;
    int reading = 0;  // the block the records are read into
    size_t held = 0;  // records of it read
    auto submit = [&] {
      Block& k = blocks_[reading];
      k.count = held;
      k.pieces_count = (held + piece_ - 1) / piece_;
      held = 0;
      if (team_.size() == 1) {  // worked out and written here
        current_ = &k;
        next_.store(0, std::memory_order_relaxed);
        work();
        emit(k, counts, st);
        return;
      }
      // The block before goes to the file while the threads work this one out.
      Block* before = formatting_;
      if (before) {  // what is left of it done here too (all of it if no team thread could start)
        work();
        team_.finish();
      }
      current_ = formatting_ = &k;
      next_.store(0, std::memory_order_relaxed);
      team_.start(*this);
      if (before) emit(*before, counts, st);
      reading = 1 - reading;
    };
    auto drain = [&] {
      if (!formatting_) return;
      work();
      team_.finish();
      Block* last = formatting_;
      formatting_ = nullptr;
      emit(*last, counts, st);
    };
    for (int32_t number = 1; number <= np; ++number) {
      const size_t p = static_cast<size_t>(number - 1);
      if (held == 0) blocks_[reading].first = p;
      if (!try_read_start_record(s_.io, kWorkFileUnit, number, blocks_[reading].records[held])) {
        // What the particles before it write, then the stop.
        if (held > 0) submit();
        drain();
        blocks_[reading].first = p;
        blocks_[reading].records[0] = read_start_record(s_.io, kWorkFileUnit, number, iout);
      }
      const StartRecord& r = blocks_[reading].records[held];
      if (status_lines) {
        const int32_t category = category_of(r.code);
        if (number == 1) {
          listing_line(s_.io, iout, "");
          line.clear();
          fortran::put_free(line, " ******** PARTICLE TERMINATION INFORMATION");
          listing_line(s_.io, iout, line);
        }
        if (number <= kStatusLines) {
          status_line(line, number, category, ps.I[p], ps.J[p], ps.K[p], ps.T[p]);
          if (!line.empty()) listing_line(s_.io, iout, line);
        } else if (number == kStatusLines + 1) {
          line.clear();
          fortran::put_free(line, "***** DATA SUMMARIZED FOR FIRST 1000 PARTICLES ONLY ****");
          listing_line(s_.io, iout, line);
        }
      }
      if (++held == blocks_[reading].records.size()) submit();
    }
    if (held > 0) submit();
    drain();
  }

  // A team thread's part (the owner's too on one thread): the pieces of the current block.
  void work() noexcept override {
    Block& k = *current_;
    for (size_t n; (n = next_.fetch_add(1, std::memory_order_relaxed)) < k.pieces_count;) {
      k.pieces[n].failed = false;
      try {
        piece(k, n);
      } catch (...) {  // no memory for the piece's bytes: the owner does it again
        k.pieces[n].failed = true;
      }
    }
  }

 private:
  // What a piece gives the owner, on a cache line of its own (another thread works beside it).
  struct alignas(64) Piece {
    RecordBytes bytes;  // its endpoint records
    Counts counts;      // its particles' categories
    bool failed = false;
  };
  struct Block {
    size_t first = 0, count = 0;      // particles first .. first+count-1
    std::vector<StartRecord> records;  // their start records
    std::vector<float> travel;         // their travel times
    std::vector<uint8_t> counted;      // whether each counts in the statistics
    std::vector<Piece> pieces;
    size_t pieces_count = 0;
  };

  // Owner: a worked-out block's counts, travel times and records, in particle order.
  void emit(Block& k, Counts& counts, Statistics& st) {
    for (size_t n = 0; n < k.pieces_count; ++n) {
      Piece& pc = k.pieces[n];
      if (pc.failed) piece(k, n);
      for (size_t c = 0; c < counts.n.size(); ++c) counts.n[c] += pc.counts.n[c];
      for (size_t i = n * piece_; i < std::min(k.count, (n + 1) * piece_); ++i)
        if (k.counted[i]) st.add(k.travel[i]);
      if (pc.bytes.size() > 0) endpoints_.file->write_bytes(pc.bytes.data(), pc.bytes.size());
    }
  }

  // Piece n of block k: its particles' categories counted, travel times kept and endpoint
  // records formatted.
  void piece(Block& k, size_t n) {
    const GridModel& g = run_.grid;
    const TrackingOptions& opt = run_.options;
    const ParticleState& ps = run_.particles;
    const bool endpoint_mode = opt.output_mode == 0;
    RecordBytes& bytes = k.pieces[n].bytes;
    bytes.clear();
    Counts& counts = k.pieces[n].counts;
    counts = Counts{};
    RecordFile out(bytes, endpoints_.form, endpoints_.nrow, endpoints_.ncol);
    for (size_t i = n * piece_; i < std::min(k.count, (n + 1) * piece_); ++i) {
      const size_t p = k.first + i;
      const StartRecord& r = k.records[i];
      k.counted[i] = 0;
      const int32_t category = category_of(r.code);
      int32_t i0 = 0, j0 = 0, k0 = 0;
      nd2ijk(ps.start_node(p), g.NROW, g.NCOL, i0, j0, k0);
      counts.add(category);
      const int32_t zone = zone_at(g, ps.J[p], ps.I[p], ps.K[p]);
      const int32_t zone0 = zone_at(g, j0, i0, k0);
      const int32_t code = r.code == 0 ? 10 * last_tracked_step_ : r.code;
      if (opt.endpoint_option != 0 && zone != opt.stop_zone) continue;
      const float T = ps.T[p];
      if (T >= 0.0f && code != kCodePending) {
        k.counted[i] = 1;
        k.travel[i] = T - r.TR;
      }
      if (endpoint_mode && (T < 0.0f || code == kCodePending)) continue;
      EndpointRecord e;
      e.izone = zone;
      e.j = ps.J[p];
      e.i = ps.I[p];
      e.k = ps.K[p];
      e.x = ps.X[p];
      e.y = ps.Y[p];
      e.zl = ps.ZL[p];
      e.z = ps.Z[p];
      e.t = T;
      e.x0 = r.X0;
      e.y0 = r.Y0;
      e.zl0 = r.ZL0;
      e.j0 = j0;
      e.i0 = i0;
      e.k0 = k0;
      e.izone0 = zone0;
      e.kstp = r.step;
      e.icode = code;
      e.tr = r.TR;
      writep(out, e);
    }
  }

  Session& s_;
  const RunData& run_;
  RecordFile& endpoints_;
  const int32_t last_tracked_step_;
  const size_t piece_;  // particles a piece
  WorkerTeam team_;
  Block blocks_[2];
  Block* current_ = nullptr;     // the block the pieces are taken from
  Block* formatting_ = nullptr;  // the block the team threads are working out
  std::atomic<size_t> next_{0};
};

}  // namespace

void run_summary(Session& s, const RunData& run, bool status_lines, int32_t last_tracked_step) {
  const GridModel& g = run.grid;
  const TrackingOptions& opt = run.options;
  const ParticleState& ps = run.particles;
  const int32_t iout = s.listing_unit();
  const int32_t np = ps.count();

  const int32_t unit = s.registry.deferred_unit[UnitRegistry::kEndpoint];
  filhdr(s.io, unit, kBanner, opt.output_format, opt.reference_time);
  RecordFile endpoints(s.io.units, unit, opt.output_format, g.NROW, g.NCOL);
  Counts counts;
  Statistics st;
  FirstPass(s, run, endpoints, last_tracked_step).run(status_lines, counts, st);
  if (st.counted > 0) st.average = static_cast<float>(st.sum / st.counted);

  // Second pass: the particles at or below the average.
  for (int32_t number = 1; number <= np; ++number) {
    const size_t p = static_cast<size_t>(number - 1);
    const StartRecord r = read_start_record(s.io, kWorkFileUnit, number, iout);
    if (opt.endpoint_option != 0 && category_of(r.code) != 2) continue;
    const float T = ps.T[p];
    if (T >= 0.0f && r.code != kCodePending && T - r.TR <= st.average) ++st.below;
  }
  if (st.below > 0) st.percent = 100.0f * static_cast<float>(st.below) / static_cast<float>(st.counted);

  const std::vector<std::string> lines = report(opt, st, counts, np);
  if (s.registry.silent == 0)
    for (const std::string& l : lines) s.io.con.line(l);
  for (const std::string& l : lines) listing_line(s.io, iout, l);
}

}  // namespace partrack
