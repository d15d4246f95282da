// The three forms of the endpoint, pathline and time-series files (one form for the whole run)
// and the little helpers their writers share: node numbers and packing of binary records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/little_endian.h"

namespace partrack {

// Form flag: 1 compact text, 2 binary, any other value full text.
inline constexpr int32_t kFormFull = 0, kFormCompact = 1, kFormBinary = 2;

// Binary records: 4-byte little-endian integers and reals, back to back.
inline constexpr size_t kEndpointBytes = 56, kPathlineBytes = 32, kTimeSeriesBytes = 36;

// J + NCOL*(I-1) + NCOL*NROW*(K-1).
inline int32_t node_number(int32_t j, int32_t i, int32_t k, int32_t nrow, int32_t ncol) {
  return static_cast<int32_t>(static_cast<int64_t>(j) + static_cast<int64_t>(ncol) * (i - 1) +
                              static_cast<int64_t>(ncol) * nrow * (k - 1));
}

// Builds a binary record of 4-byte little-endian words in a fixed buffer.
template <size_t Bytes>
struct BinaryRecord {
  unsigned char b[Bytes];
  size_t n = 0;
  BinaryRecord& i32(int32_t v) {
    common::put_le_i32(b + n, v);
    n += 4;
    return *this;
  }
  BinaryRecord& f32(float v) {
    common::put_le_f32(b + n, v);
    n += 4;
    return *this;
  }
};

}  // namespace partrack
