// The composite budget file (CBF): every stored time step's CellFlowSet in one direct-access file
// of (NCOL+1)-word records, so that any step can be fetched by number. makehq writes a step
// block; readhq and cbfhed read a step, or the stored range, back. The flow-data set-up of a
// run, which builds or reuses a CBF, is hqdata (rundef/flow_data.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"

namespace partrack {

// The layout of one CBF and the buffer of one step block.
struct CbfFile {
  int32_t unit = 90;
  int32_t iout = 97;
  int32_t ncol = 0, nrow = 0, nlay = 0;
  int32_t nhl = 0;                  // layers whose heads are stored (LAYCON != 0)
  std::vector<int32_t> head_layers; // those layers, in increasing order
  int64_t record_length = 0;        // bytes: (NCOL+1)*4, at least 20
  int64_t h = 0;                    // records per step block
  int64_t maxsiz = 0;               // size limit in bytes
  int32_t stored = 0;               // step blocks written so far
  std::vector<unsigned char> block; // one step block (records 2..H of it), reused
  std::vector<unsigned char> header;  // one step header record
};

// The step header of a block.
struct CbfStep {
  int32_t kper = 0, kstp = 0;
  float delt = 0.0f;     // length of the time step
  float elapsed = 0.0f;  // simulation time elapsed at the end of the step
  int32_t nstp = 0;      // time steps of that stress period
};

// Records per step block: 1 + NLAY + NROW*(NHL+1) + 6*NROW*NLAY.
int64_t cbf_block_records(int32_t nrow, int32_t nlay, int32_t nhl);
// Bytes of one record: (NCOL+1)*4, at least the 20 of a step header.
int64_t cbf_record_length(int32_t ncol);
// Bytes of a CBF holding cumulative steps s1..s2.
int64_t cbf_size(int32_t s1, int32_t s2, int32_t ncol, int32_t nrow, int32_t nlay, int32_t nhl);

// Sets the layout for a grid and its LAYCON; stops when the platform cannot take the record length.
void cbf_layout(common::Io& io, CbfFile& cbf, int32_t ncol, int32_t nrow, int32_t nlay,
                const std::vector<int32_t>& laycon);

// Writes the next step block (block number cbf.stored + 1) after the size-limit check.
void makehq(common::Io& io, CbfFile& cbf, const CellFlowSet& f, const CbfStep& step);

// Writes record 1: the number of steps stored and NHL.
void write_cbf_record1(common::Io& io, CbfFile& cbf);

// The stored range: steps stored, first and last stored cumulative step. Damaged files (record 1
// not matching the file, headers outside the stress-period table) stop the run with a message.
struct CbfRange {
  int32_t nsteps = 0, nhl = 0, first = 0, last = 0;
};
CbfRange cbfhed(common::Io& io, CbfFile& cbf, const TimeStepTable& t);

// readhq results. kCbfUnreadable: the step's block could not be read (only with
// CbfDamage::Returns; the flow data may then be partly overwritten).
inline constexpr int32_t kCbfLoaded = 0, kCbfNotPresent = 1, kCbfMismatch = 2, kCbfUnreadable = 3;

// What a step block that cannot be read does: stop the run with "ERROR READING COMPOSITE BUDGET
// FILE. STOP.", or return kCbfUnreadable to a caller that can go on without the step.
enum class CbfDamage { Stops, Returns };

// readhq modes: only the stored range; load cumulative step `request`; load the step given by
// step.kper and step.kstp and check its header against them.
inline constexpr int32_t kReadhqRange = 0, kReadhqCumulativeStep = 1, kReadhqPeriodStep = 2;

// Reads the stored range into first / last and, in the loading modes, one step into f; `step`
// receives the loaded step's header. Damage to record 1 or the stored range always stops the run.
int32_t readhq(common::Io& io, CbfFile& cbf, CellFlowSet& f, const TimeStepTable& t, int32_t request, int32_t mode,
               CbfStep& step, int32_t& first, int32_t& last, CbfDamage damage = CbfDamage::Stops);

// IBOUND of the step restored from the copy kept after the main data file was read.
void rsetib(std::vector<int32_t>& ibound, const std::vector<int32_t>& saved);

}  // namespace partrack
