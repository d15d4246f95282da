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

namespace partrack {

namespace {

// A pathline point as flolin hands it over.
struct PathPoint {
  int32_t particle;
  float X, Y, ZL, Z, time;
  int32_t J, I, K, step;
};

// The pathline points of a chunk, in the order flolin gives them.
class PointBuffer final : public PathlineSink {
 public:
  std::vector<PathPoint> points;
  void point(int32_t particle, float X, float Y, float ZL, float Z, float time, int32_t J, int32_t I, int32_t K,
             int32_t step) override {
    points.push_back(PathPoint{particle, X, Y, ZL, Z, time, J, I, K, step});
  }
};

// What a particle's records are, besides its pathline points.
enum : uint8_t {
  kWriteRelease = 1,  // its start record as released (ChunkSlot::record)
  kTerminated = 2,    // its termination code into its start record
  kTimeSeries = 4,    // a time-series record from its entries
  kTracked = 8,       // advanced by flolin (the progress line counts it)
};

// The start record read ahead for a particle of a chunk.
enum : uint8_t { kNoRecord = 0, kRecordRead = 1, kRecordUnreadable = 2 };

constexpr int32_t kSlotsPerThread = 4;

}  // namespace

struct ChunkSlot {
  std::atomic<int64_t> done{0};  // number of the chunk (from 1) whose tracking the slot holds
  size_t first = 0, count = 0;   // the chunk's particles (indexes)
  size_t computed = 0;           // particles first .. first+computed-1 tracked; the rest are the owner's
  int32_t active = 0;
  bool tracked = false;  // a particle was tracked (flolin called)
  std::vector<uint8_t> read;         // kNoRecord, kRecordRead, kRecordUnreadable
  std::vector<StartRecord> record;   // read ahead; then, released, the record to write back
  std::vector<uint8_t> action;       // kWriteRelease | kTerminated | kTimeSeries
  std::vector<int32_t> code;         // termination code
  std::vector<size_t> point_end;     // end of the particle's points in path.points
  PointBuffer path;

  void size_for(size_t n) {
    read.resize(n);
    record.resize(n);
    action.resize(n);
    code.resize(n);
    point_end.resize(n);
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
    k.path.points.clear();
    k.active = 0;
    k.tracked = false;
    k.computed = 0;
    if (c <= failed_.load(std::memory_order_relaxed)) {
      const TrackingContext ctx{run_.steps.STEADY, seg_.step, s_.listing_unit(), nullptr,
                                out_.pathline ? &k.path : nullptr};
      while (k.computed < k.count && track(k, k.computed, ctx)) ++k.computed;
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
  bool track(ChunkSlot& k, size_t i, const TrackingContext& ctx) noexcept {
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
    k.point_end[i] = k.path.points.size();
    if (T >= 0.0f || T == kNotReleased) {  // stopped earlier, or still waiting
      if (T == kNotReleased && pending) ++k.active;
      k.action[i] = 0;
      return true;
    }
    TrackedParticle t = entries_of(ps, p, time);
    t.Z = Z;
    const size_t mark = k.path.points.size();
    TrackStatus status;
    try {
      status = flolin(t, seg_.end, seg_.limit_code, run_.grid, run_.cells, run_.options, ctx);
    } catch (...) {  // the stop (its messages are the owner's to write), or no memory for the points
      k.path.points.resize(mark);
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
    if (out_.time_series && ends_at_time_point(seg_) && (status > 0 || t.T >= seg_.end)) action |= kTimeSeries;
    k.action[i] = action;
    k.point_end[i] = k.path.points.size();
    return true;
  }

  // Owner: the records of a tracked chunk, particle after particle, as the serial loop writes
  // them; then the particles the threads left, tracked here.
  void write(ChunkSlot& k, int32_t& last_tracked_step) {
    ParticleState& ps = run_.particles;
    const int32_t iout = s_.listing_unit();
    size_t point = 0;
    for (size_t i = 0; i < k.computed; ++i) {
      const size_t p = k.first + i;
      const int32_t number = static_cast<int32_t>(p) + 1;
      const uint8_t a = k.action[i];
      if ((a & kTracked) && seg_.progress) seg_.progress->tracked((a & kTerminated) != 0);
      if (a & kWriteRelease) write_start_record(s_.io, kWorkFileUnit, number, k.record[i]);
      if (a & kTerminated) {
        StartRecord r = read_start_record(s_.io, kWorkFileUnit, number, iout);
        r.code = k.code[i];
        write_start_record(s_.io, kWorkFileUnit, number, r);
      }
      for (; point < k.point_end[i]; ++point) {
        const PathPoint& q = k.path.points[point];
        out_.pathline->point(q.particle, q.X, q.Y, q.ZL, q.Z, q.time, q.J, q.I, q.K, q.step);
      }
      if (a & kTimeSeries) time_series_record(*out_.time_series, seg_.time_point, ps, p, seg_.end, seg_.step);
    }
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
