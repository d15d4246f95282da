// The layout of the composite budget file: records per step block, the file size for a step
// range, the record length, and rsetib (IBOUND restored before each step is processed).
#include <algorithm>
#include <limits>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/input/listing.h"
#include "partrack/model/defaults.h"

namespace partrack {

int64_t cbf_block_records(int32_t nrow, int32_t nlay, int32_t nhl) {
  return 1 + static_cast<int64_t>(nlay) + static_cast<int64_t>(nrow) * (nhl + 1) +
         6 * static_cast<int64_t>(nrow) * nlay;
}

int64_t cbf_record_length(int32_t ncol) {
  // A record holds a row of NCOL+1 words; the step header needs five words, so a grid of fewer
  // than four columns gets five-word records (a shorter record would cut the step length and
  // the elapsed time off the header).
  return std::max<int64_t>(static_cast<int64_t>(ncol) + 1, 5) * 4;
}

int64_t cbf_size(int32_t s1, int32_t s2, int32_t ncol, int32_t nrow, int32_t nlay, int32_t nhl) {
  // Saturates at the largest 64-bit value instead of overflowing for absurd step ranges.
  int64_t records = 0, bytes = 0;
  if (__builtin_mul_overflow(static_cast<int64_t>(s2) - s1 + 1, cbf_block_records(nrow, nlay, nhl), &records) ||
      __builtin_mul_overflow(records + 1, cbf_record_length(ncol), &bytes))
    return std::numeric_limits<int64_t>::max();
  return bytes;
}

void cbf_layout(common::Io& io, CbfFile& cbf, int32_t ncol, int32_t nrow, int32_t nlay,
                const std::vector<int32_t>& laycon) {
  cbf.ncol = ncol;
  cbf.nrow = nrow;
  cbf.nlay = nlay;
  cbf.head_layers.clear();
  for (int32_t k = 1; k <= nlay; ++k)
    if (laycon[static_cast<size_t>(k - 1)] != 0) cbf.head_layers.push_back(k);
  cbf.nhl = static_cast<int32_t>(cbf.head_layers.size());
  const int64_t bytes = cbf_record_length(ncol);
  if (kRecordLengthUnit != 1 && bytes % kRecordLengthUnit != 0) {
    listing_line(io, cbf.iout, "RECORD LENGTH FOR DIRECT ACCESS FILE NOT EQUAL TO EVEN MULTIPLE OF 2. STOP");
    common::stop(common::kExitError);
  }
  cbf.record_length = bytes;  // in bytes: the unit table counts direct-access lengths in bytes
  cbf.h = cbf_block_records(nrow, nlay, cbf.nhl);
}

void rsetib(std::vector<int32_t>& ibound, const std::vector<int32_t>& saved) { ibound = saved; }

}  // namespace partrack
