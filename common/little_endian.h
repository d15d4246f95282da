// The byte order of every binary file the programs read or write (the flow model's budget, head
// and array files, the composite budget file, the endpoint, pathline and time-series files,
// gwview's VTK exports): 4-byte integers and reals (and VTK's 8-byte sizes), little-endian,
// whatever the host's order. Readers fetch whole blocks with one read and convert them here (in
// place with le_fix, a no-op on little-endian hosts); writers put each value into their record
// buffer with put_le_i32 / put_le_f32 / put_le_u64.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace common {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "mixed-endian hosts are not supported");

inline int32_t le_i32(const unsigned char* p) {
  uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(u);
}

inline float le_f32(const unsigned char* p) {
  uint32_t u = static_cast<uint32_t>(le_i32(p));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Values read in place into a 4-byte array are put into host order (nothing to do on the usual
// little-endian hosts).
template <class T>
inline void le_fix(T* v, size_t n) {
  static_assert(sizeof(T) == 4);
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t m = 0; m < n; ++m) {
      uint32_t u;
      std::memcpy(&u, &v[m], 4);
      u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
      std::memcpy(&v[m], &u, 4);
    }
  } else {
    (void)v;
    (void)n;
  }
}

inline void put_le_i32(unsigned char* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<unsigned char>(u);
  p[1] = static_cast<unsigned char>(u >> 8);
  p[2] = static_cast<unsigned char>(u >> 16);
  p[3] = static_cast<unsigned char>(u >> 24);
}

inline void put_le_f32(unsigned char* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  put_le_i32(p, static_cast<int32_t>(u));
}

inline void put_le_u64(unsigned char* p, uint64_t v) {
  for (int n = 0; n < 8; ++n) p[n] = static_cast<unsigned char>(v >> (8 * n));
}

}  // namespace common
