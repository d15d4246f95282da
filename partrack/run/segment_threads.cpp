// SegmentThreads: the chunk ring of a segment, the tracking threads' part of a chunk and the
// owner's loop (read ahead, track when nothing is ready to write, write chunks in order).
#include "partrack/run/segment_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>

#include "partrack/run/progress.h"
#include "partrack/tracking/flolin.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/releas.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"

namespace partrack {

namespace {

// What a particle's records are, besides its pathline points.
enum : uint8_t {
  kWriteRelease = 1,  // its start record as released (ChunkSlot::record)
  kTerminated = 2,    // its termination code into its start record
  kTracked = 8,       // advanced by flolin (the progress line counts it)
};

// The start record read ahead for a particle of a chunk.
enum : uint8_t { kNoRecord = 0, kRecordRead = 1, kRecordUnreadable = 2 };

constexpr int32_t kSlotsPerThread = 4;

// Room for one time-series record in any form, reserved before the particle is tracked.
constexpr size_t kSeriesRoom = 256;
static_assert(kSeriesRoom >= TimeSeriesLayout::kFullFields.length + 1 + fortran::fixed::kFieldSlack &&
              kSeriesRoom >= TimeSeriesLayout::kCompactFields.length + 1 + fortran::fixed::kFieldSlack &&
              kSeriesRoom >= TimeSeriesLayout::kBytes);

}  // namespace

struct ChunkSlot {
  std::atomic<int64_t> done{0};  // number of the chunk (from 1) whose tracking the slot holds
  size_t first = 0, count = 0;   // the chunk's particles (indexes)
  size_t computed = 0;           // particles first .. first+computed-1 tracked; the rest are the owner's
  int32_t active = 0;
  bool tracked = false;  // a particle was tracked (flolin called)
  std::vector<uint8_t> read;         // kNoRecord, kRecordRead, kRecordUnreadable
  std::vector<StartRecord> record;   // read ahead; then, released, the record to write back
  std::vector<uint8_t> action;       // kWriteRelease | kTerminated | kTracked
  std::vector<int32_t> code;         // termination code
  RecordBytes path;    // the chunk's pathline records, as the pathline file gets them
  RecordBytes series;  // its time-series records, likewise
  std::vector<size_t> path_end, series_end;  // the end of each particle's records in path, series

  void size_for(size_t n) {
    read.resize(n);
    record.resize(n);
    action.resize(n);
    code.resize(n);
    path_end.resize(n);
    series_end.resize(n);
  }
};

namespace {

// One segment's chunks. The owner prepares chunks (reads their start records) into free slots and
// publishes them through `prepared`; any thread claims the next prepared chunk through `next`;
// the thread that tracked a chunk publishes it through the slot's `done`; the owner writes the
// chunks' records in chunk order and frees their slots.
class SegmentJob final : public TeamJob {
 public:
  SegmentJob(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out,
             std::vector<std::unique_ptr<ChunkSlot>>& slots, size_t chunk)
      : s_(s), run_(run), seg_(seg), out_(out), slots_(slots), n_(static_cast<size_t>(run.particles.count())),
        chunk_(chunk), chunks_(static_cast<int64_t>((n_ + chunk - 1) / chunk)),
        forward_(run.options.direction == 0) {
    for (auto& k : slots_) k->done.store(0, std::memory_order_relaxed);
  }

  void work() noexcept override {
    for (int64_t c; (c = claim(true)) >= 0;) compute(c);
  }

  // The owner's part: returns the segment's active count; a stop (or any failure) of the owner
  // leaves the tracking threads with nothing more to claim.
  int32_t own(int32_t& last_tracked_step) {
    int64_t emitted = 0, ready = 0;
    const int64_t ring = static_cast<int64_t>(slots_.size());
    while (emitted < chunks_) {
      if (ready < chunks_ && ready - emitted < ring) {
        while (ready < chunks_ && ready - emitted < ring) prepare(ready++);
        prepared_.store(ready, std::memory_order_release);
        prepared_.notify_all();
      }
      ChunkSlot& k = slot(emitted);
      const int64_t d = k.done.load(std::memory_order_acquire);
      if (d == emitted + 1) {
        write(k, last_tracked_step);
        ++emitted;
        continue;
      }
      const int64_t c = claim(false);
      if (c >= 0) {
        compute(c);
        continue;
      }
      k.done.wait(d, std::memory_order_acquire);
    }
    return active_;
  }

  // Nothing more to claim: the tracking threads return after their current chunk.
  void abandon() {
    abort_.store(true, std::memory_order_release);
    prepared_.fetch_add(1, std::memory_order_acq_rel);
    prepared_.notify_all();
  }

 private:
  ChunkSlot& slot(int64_t c) { return *slots_[static_cast<size_t>(c) % slots_.size()]; }

  // The next prepared chunk, or -1 when none is left (or, without `wait`, none is prepared yet).
  int64_t claim(bool wait) {
    for (;;) {
      if (abort_.load(std::memory_order_acquire)) return -1;
      int64_t c = next_.load(std::memory_order_relaxed);
      if (c >= chunks_) return -1;
      const int64_t p = prepared_.load(std::memory_order_acquire);
      if (c >= p) {
        if (!wait) return -1;
        prepared_.wait(p, std::memory_order_acquire);
        continue;
      }
      if (next_.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) return c;
    }
  }

  // Owner: chunk c into its slot, with the start records of its waiting particles read ahead (a
  // record that cannot be read is read again, with its stop, when the owner reaches it).
  void prepare(int64_t c) {
    ChunkSlot& k = slot(c);
    k.first = static_cast<size_t>(c) * chunk_;
    k.count = std::min(chunk_, n_ - k.first);
    k.size_for(k.count);
    const ParticleState& ps = run_.particles;
    for (size_t i = 0; i < k.count; ++i) {
      const size_t p = k.first + i;
      k.read[i] = kNoRecord;
      if (forward_ && ps.T[p] == kNotReleased)
        k.read[i] = try_read_start_record(s_.io, kWorkFileUnit, static_cast<int32_t>(p) + 1, k.record[i])
                        ? kRecordRead
                        : kRecordUnreadable;
    }
  }

  // Any thread: tracks the particles of chunk c into its slot, up to the first that would stop
  // the run (none after a chunk where one did: the owner tracks those).
  void compute(int64_t c) noexcept {
    ChunkSlot& k = slot(c);
    k.path.clear();
    k.series.clear();
    k.active = 0;
    k.tracked = false;
    k.computed = 0;
    if (c <= failed_.load(std::memory_order_relaxed)) {
      // The records in the files' forms, formatted here by the files' own writers.
      const int32_t form = run_.options.output_format;
      PathlineFile path(k.path, form, run_.grid.NROW, run_.grid.NCOL);
      RecordFile series(k.series, form, run_.grid.NROW, run_.grid.NCOL);
      const TrackingContext ctx{run_.steps.STEADY, seg_.step, s_.listing_unit(), nullptr,
                                out_.pathline ? &path : nullptr};
      while (k.computed < k.count && track(k, k.computed, ctx, series)) ++k.computed;
      if (k.computed < k.count) {
        int64_t f = failed_.load(std::memory_order_relaxed);
        while (c < f && !failed_.compare_exchange_weak(f, c, std::memory_order_relaxed)) {
        }
      }
    }
    k.done.store(c + 1, std::memory_order_release);
    k.done.notify_all();
  }

  // Particle i of the slot's chunk as track_particle tracks it, its records kept in the slot.
  // False, with nothing changed, for a particle that would stop the run.
  bool track(ChunkSlot& k, size_t i, const TrackingContext& ctx, RecordFile& series) noexcept {
    ParticleState& ps = run_.particles;
    const size_t p = k.first + i;
    float time = seg_.start;
    float T = ps.T[p];
    float Z = ps.Z[p];
    uint8_t action = 0;
    bool pending = false;
    if (forward_ && T == kNotReleased) {
      if (k.read[i] != kRecordRead) return false;
      const ReleaseDecision d = release_decision(k.record[i], static_cast<int32_t>(p) + 1, ps, run_.grid, run_.cells,
                                                 time, seg_.end, seg_.step, run_.record1.HNOFLO);
      switch (d.outcome) {
        case ReleaseOutcome::Fatal: return false;
        case ReleaseOutcome::Pending: pending = true; break;
        case ReleaseOutcome::AlreadyReleased: T = kReleased; break;
        case ReleaseOutcome::Released:
          T = kReleased;
          Z = d.Z;
          time = d.time;
          k.record[i] = d.record;
          action = kWriteRelease;
          break;
        case ReleaseOutcome::Unchanged:
        case ReleaseOutcome::Held: break;
      }
    }
    if (T >= 0.0f || T == kNotReleased) {  // stopped earlier, or still waiting
      if (T == kNotReleased && pending) ++k.active;
      k.action[i] = 0;
      k.path_end[i] = k.path.size();
      k.series_end[i] = k.series.size();
      return true;
    }
    TrackedParticle t = entries_of(ps, p, time);
    t.Z = Z;
    const size_t mark = k.path.size();
    TrackStatus status;
    try {
      if (out_.time_series) series.reserve(kSeriesRoom);  // so that its record below cannot fail
      status = flolin(t, seg_.end, seg_.limit_code, run_.grid, run_.cells, run_.options, ctx);
    } catch (...) {  // the stop (its messages are the owner's to write), or no memory for the records
      k.path.truncate(mark);
      return false;
    }
    k.tracked = true;
    action |= kTracked;
    store_entries(ps, p, t);
    if (status > 0) {
      ++k.active;
    } else {
      T = t.T;
      action |= kTerminated;
      k.code[i] = termination_code(status, seg_.step);
    }
    ps.T[p] = T;
    if (out_.time_series && ends_at_time_point(seg_) && (status > 0 || t.T >= seg_.end))
      time_series_record(series, seg_.time_point, ps, p, seg_.end, seg_.step);
    k.action[i] = action;
    k.path_end[i] = k.path.size();
    k.series_end[i] = k.series.size();
    return true;
  }

  // Owner: the records of a tracked chunk, particle after particle, as the serial loop writes
  // them; then the particles the threads left, tracked here. The pathline and time-series records
  // go to their files as the threads formatted them, the chunk's at once after its work-file
  // records; should a work-file access stop the run, each file first gets what the serial loop had
  // written to it by then, so that a stop leaves the files as a serial run leaves them.
  void write(ChunkSlot& k, int32_t& last_tracked_step) {
    const int32_t iout = s_.listing_unit();
    size_t path_out = 0, series_out = 0;
    auto records_up_to = [&](size_t path_end, size_t series_end) {
      if (path_end > path_out) out_.pathline->records().file->write_bytes(k.path.data() + path_out, path_end - path_out);
      if (series_end > series_out)
        out_.time_series->file->write_bytes(k.series.data() + series_out, series_end - series_out);
      path_out = std::max(path_out, path_end);
      series_out = std::max(series_out, series_end);
    };
    size_t i = 0;
    bool after_points = false;  // where particle i is: before its records, or after its pathline records
    try {
      for (; i < k.computed; ++i) {
        const size_t p = k.first + i;
        const int32_t number = static_cast<int32_t>(p) + 1;
        const uint8_t a = k.action[i];
        after_points = false;
        if (a & kWriteRelease) write_start_record(s_.io, kWorkFileUnit, number, k.record[i]);  // releas
        after_points = true;
        if ((a & kTracked) && seg_.progress) seg_.progress->tracked((a & kTerminated) != 0);
        if (a & kTerminated) {
          StartRecord r = read_start_record(s_.io, kWorkFileUnit, number, iout);
          r.code = k.code[i];
          write_start_record(s_.io, kWorkFileUnit, number, r);
        }
      }
    } catch (...) {
      const size_t before_path = i > 0 ? k.path_end[i - 1] : 0, before_series = i > 0 ? k.series_end[i - 1] : 0;
      records_up_to(after_points ? k.path_end[i] : before_path, before_series);
      throw;
    }
    records_up_to(k.path.size(), k.series.size());
    active_ += k.active;
    if (k.tracked) last_tracked_step = seg_.step;
    for (size_t i = k.computed; i < k.count; ++i) track_particle(s_, run_, seg_, out_, k.first + i, active_, last_tracked_step);
  }

  Session& s_;
  RunData& run_;
  const Segment& seg_;
  const SegmentOutput& out_;
  std::vector<std::unique_ptr<ChunkSlot>>& slots_;
  const size_t n_, chunk_;
  const int64_t chunks_;
  const bool forward_;
  int32_t active_ = 0;                   // owner only
  std::atomic<int64_t> prepared_{0};     // chunks 0 .. prepared-1 are ready to be claimed
  std::atomic<int64_t> next_{0};         // the next chunk to claim
  std::atomic<int64_t> failed_{std::numeric_limits<int64_t>::max()};  // first chunk a particle of which stops the run
  std::atomic<bool> abort_{false};
};

}  // namespace

size_t chunk_particles(int32_t particles, int32_t threads, bool pathlines) {
  const size_t per = static_cast<size_t>(std::max(particles, 0)) / (static_cast<size_t>(std::max(threads, 1)) * 32);
  return std::clamp<size_t>(per, 32, pathlines ? 128 : 1024);
}

SegmentThreads::SegmentThreads(int32_t threads) : team_(threads) {}
SegmentThreads::~SegmentThreads() = default;

bool SegmentThreads::worth_it(int32_t particles, bool pathlines) const {
  return team_.size() > 1 &&
         static_cast<size_t>(std::max(particles, 0)) > chunk_particles(particles, team_.size(), pathlines);
}

int32_t SegmentThreads::track(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out,
                              int32_t& last_tracked_step) {
  const size_t ring = static_cast<size_t>(kSlotsPerThread * team_.size());
  while (slots_.size() < ring) slots_.push_back(std::make_unique<ChunkSlot>());
  SegmentJob job(s, run, seg, out, slots_,
                 chunk_particles(run.particles.count(), team_.size(), out.pathline != nullptr));
  team_.start(job);
  int32_t active = 0;
  try {
    active = job.own(last_tracked_step);
  } catch (...) {
    job.abandon();
    team_.finish();
    throw;
  }
  team_.finish();
  return active;
}

}  // namespace partrack
