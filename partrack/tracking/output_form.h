// The three forms of the endpoint, pathline and time-series files (one form for the whole run)
// and what their writers and readers share: the header's pieces, the binary record sizes, node
// numbers and the packing of binary records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace partrack {

// Form flag: 1 compact text, 2 binary, any other value full text.
inline constexpr int32_t kFormFull = 0, kFormCompact = 1, kFormBinary = 2;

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
    std::memcpy(b + n, &v, 4);
    n += 4;
    return *this;
  }
  BinaryRecord& f32(float v) {
    std::memcpy(b + n, &v, 4);
    n += 4;
    return *this;
  }
};

// Takes the words of a binary record in order, as BinaryRecord put them.
struct BinaryFields {
  const unsigned char* b;
  size_t n = 0;
  int32_t i32() {
    int32_t v;
    std::memcpy(&v, b + n, 4);
    n += 4;
    return v;
  }
  float f32() {
    float v;
    std::memcpy(&v, b + n, 4);
    n += 4;
    return v;
  }
};

}  // namespace partrack
