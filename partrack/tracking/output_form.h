// The three forms of the endpoint, pathline and time-series files (one form for the whole run)
// and what their writers and readers share: the header's pieces, the binary record sizes, node
// numbers and the packing and unpacking of binary records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/little_endian.h"

namespace partrack {

// Form flag: 1 compact text, 2 binary, any other value full text.
inline constexpr int32_t kFormFull = 0, kFormCompact = 1, kFormBinary = 2;

// The compact and binary forms hold node numbers where the full form holds cells (J, I, K).
inline bool holds_nodes(int32_t form) { return form == kFormCompact || form == kFormBinary; }

// Header, text forms: kHeaderStart, the banner without trailing blanks, kCompactMark (compact) or
// one blank (full), kTrefStart, the reference time in E15.6 and kHeaderEnd. Binary form: the
// banner blank-padded to kBannerBytes, then the reference time as a real.
inline constexpr std::string_view kHeaderStart = "@ [ ";
inline constexpr std::string_view kCompactMark = "(COMPACT)";
inline constexpr std::string_view kTrefStart = "(TREF=";
inline constexpr std::string_view kHeaderEnd = " ) ]";
inline constexpr int kTrefWidth = 15, kTrefDecimals = 6;
inline constexpr size_t kBannerBytes = 80;
inline constexpr size_t kBinaryHeaderBytes = kBannerBytes + 4;

// Binary records: 4-byte little-endian integers and reals, back to back.
inline constexpr size_t kEndpointBytes = 56, kPathlineBytes = 32, kTimeSeriesBytes = 36;

// J + NCOL*(I-1) + NCOL*NROW*(K-1), in 64 bits (I - 1 and K - 1 too, so that no cell overflows
// on the way) and cut to an int32.
inline int32_t node_number(int32_t j, int32_t i, int32_t k, int32_t nrow, int32_t ncol) {
  return static_cast<int32_t>(static_cast<int64_t>(j) + static_cast<int64_t>(ncol) * (static_cast<int64_t>(i) - 1) +
                              static_cast<int64_t>(ncol) * nrow * (static_cast<int64_t>(k) - 1));
}

// Builds a binary record of 4-byte little-endian words (integers and reals) in a fixed buffer.
template <size_t Bytes>
struct BinaryRecord {
  unsigned char b[Bytes];
  size_t n = 0;
  BinaryRecord& word(int32_t v) {
    common::put_le_i32(b + n, v);
    n += 4;
    return *this;
  }
  BinaryRecord& word(float v) {
    common::put_le_f32(b + n, v);
    n += 4;
    return *this;
  }
};

// The binary record of a layout's fields, handed over in file order, at `b` (Bytes bytes); they
// fill it exactly.
inline void put_word(unsigned char* p, int32_t v) { common::put_le_i32(p, v); }
inline void put_word(unsigned char* p, float v) { common::put_le_f32(p, v); }
template <size_t Bytes, class... T>
void put_words(unsigned char* b, const T&... v) {
  static_assert(4 * sizeof...(T) == Bytes, "the fields do not fill the record");
  size_t at = 0;
  ((put_word(b + at, v), at += 4), ...);
}
// The same record in a BinaryRecord.
template <size_t Bytes, class... T>
BinaryRecord<Bytes> pack_words(const T&... v) {
  BinaryRecord<Bytes> rec;
  put_words<Bytes>(rec.b, v...);
  rec.n = Bytes;
  return rec;
}

// The fields of a layout, in file order, from the Bytes bytes of a binary record at `b`.
inline void take_word(const unsigned char* p, int32_t& v) { v = common::le_i32(p); }
inline void take_word(const unsigned char* p, float& v) { v = common::le_f32(p); }
template <size_t Bytes, class... T>
void unpack_words(const unsigned char* b, T&... v) {
  static_assert(4 * sizeof...(T) == Bytes, "the fields do not fill the record");
  size_t at = 0;
  ((take_word(b + at, v), at += 4), ...);
}

}  // namespace partrack
