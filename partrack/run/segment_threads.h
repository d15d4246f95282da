// The particles of a tracking segment on several threads, with exactly the records of the serial
// loop. The particles are cut into chunks of consecutive particles; the threads claim chunks in
// order and track each particle of a chunk into the chunk's own slot (its pathline and
// time-series records, formatted there by the files' own writers, and what the work file gets
// for it), writing only that particle's entries of
// the particle arrays and reading the grid and the step's flow data, which nothing changes during
// a segment. The owning thread alone touches files: it reads ahead the start records the chunks
// need, and writes the chunks' records chunk after chunk, in particle order, the formatted
// records copied as they are. A ring of a few slots per thread bounds the memory held.
//
// A fatal stop of a particle on a tracking thread (flolin's impossible positions, zcalc's bed
// below the bottom layer, an unreadable start record) only ends that chunk: when the owner reaches
// that particle it tracks it again itself, as the serial loop would, so that the messages, the
// stop and everything written before it are those of a serial run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "partrack/run/segment.h"
#include "partrack/run/worker_team.h"

namespace partrack {

struct ChunkSlot;

class SegmentThreads {
 public:
  // `threads` in all, the caller's included (at least 2 to be of use).
  explicit SegmentThreads(int32_t threads);
  ~SegmentThreads();

  int32_t threads() const { return team_.size(); }
  // Whether a segment of `particles` particles is worth the threads (more than one chunk).
  bool worth_it(int32_t particles, bool pathlines) const;
  // track_segment on the threads: the same particles' entries, return value and records.
  int32_t track(Session& s, RunData& run, const Segment& seg, const SegmentOutput& out, int32_t& last_tracked_step);

 private:
  WorkerTeam team_;
  std::vector<std::unique_ptr<ChunkSlot>> slots_;
};

// The number of particles of a chunk for `particles` particles on `threads` threads: enough
// chunks a thread to even out paths of different lengths, few enough to keep the cost of a
// chunk's bookkeeping small; smaller when the chunk holds the pathline records of its particles
// (`pathlines`), which bounds the memory held (32 chunks of 128 particles of 30 records of 95
// bytes: 12 MB).
size_t chunk_particles(int32_t particles, int32_t threads, bool pathlines);

}  // namespace partrack
