// The particles of a run: ParticleState (the nine per-particle arrays) and each particle's start
// record in the particle work file, a direct-access file of 24-byte records whose record number
// is the particle number. The arrays and the file grow with the particles actually created; the
// particle maximum of the work-array layout stays the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/io.h"

namespace partrack {

// Particle time T: waiting for release / released, waiting to be started by the driver. Any value
// of 0 or more is a tracking time.
inline constexpr float kNotReleased = -1.0E+30f;
inline constexpr float kReleased = -1.0f;

// Start-record codes before tracking: released at time 0 (or already released), release pending.
// After tracking the code is the termination code.
inline constexpr int32_t kCodeReleased = 0;
inline constexpr int32_t kCodePending = -2;

inline constexpr int32_t kWorkFileUnit = 95;
inline constexpr int64_t kStartRecordBytes = 24;
// Pages of the work file held in memory (about a megabyte each, 43,690 records). The run reads
// and writes start records in particle order (creation, release, termination, the summary's two
// passes), so a few pages serve it with one transfer a page; a larger run keeps the rest on disk
// instead of beside its particle arrays.
inline constexpr size_t kWorkFilePages = 8;

// Particles are numbered 1, 2, ... in the order they are created; particle n sits at index n-1 of
// every array.
struct ParticleState {
  int32_t maximum = 0;  // the particle maximum of the run (work-array layout)
  std::vector<float> X, Y;          // global x and y (while being generated: local x and y)
  std::vector<float> Z;             // elevation
  std::vector<float> ZL;            // local z: 0 cell bottom, 1 saturated top, -1..0 in the bed below
  std::vector<int32_t> J, I, K;     // cell
  std::vector<float> T;             // tracking time, or kNotReleased / kReleased
  std::vector<int32_t> start_cell;  // node of the release cell; negated once the particle has left it

  int32_t count() const { return static_cast<int32_t>(X.size()); }
  // The node of particle index p's release cell, whether or not it has left it.
  int32_t start_node(size_t p) const { return start_cell[p] < 0 ? -start_cell[p] : start_cell[p]; }
  // Appends particle count()+1 (the caller has checked the maximum) and returns its number.
  int32_t add(int32_t j, int32_t i, int32_t k, float x, float y, float zl) {
    J.push_back(j);
    I.push_back(i);
    K.push_back(k);
    X.push_back(x);
    Y.push_back(y);
    Z.push_back(0.0f);
    ZL.push_back(zl);
    T.push_back(kNotReleased);
    start_cell.push_back(0);
    return count();
  }
  // Removes every particle (the maximum stays).
  void clear();
};

// One start record (six 4-byte little-endian items).
struct StartRecord {
  float X0 = 0.0f, Y0 = 0.0f;  // starting global x and y
  float ZL0 = 0.0f;            // starting local z
  int32_t code = 0;            // kCodeReleased, kCodePending, or the termination code
  float TR = 0.0f;             // release time (tracking time)
  int32_t step = 0;            // cumulative time step of the release (0 until released)
};

// Opens the particle work file on `unit`: a scratch direct-access file of 24-byte records, held
// in at most kWorkFilePages memory pages written back as they are evicted, so that a million
// records cost a few dozen system calls and a run of few particles little memory. An open failure writes " ERROR OPENING FILE TO UNIT " and the unit to the listing
// file and stops.
void open_work_file(common::Io& io, int32_t unit, int32_t listing_unit);

// Particle n's start record. A record that is not in the file (never written) or cannot be read
// writes " ERROR READING PARTICLE WORK FILE: PARTICLE" n ". STOP." to the listing file and stops.
StartRecord read_start_record(common::Io& io, int32_t unit, int32_t particle, int32_t listing_unit);
// The same without the stop: false when the record cannot be read (`r` is then unchanged).
bool try_read_start_record(common::Io& io, int32_t unit, int32_t particle, StartRecord& r);
void write_start_record(common::Io& io, int32_t unit, int32_t particle, const StartRecord& r);

}  // namespace partrack
