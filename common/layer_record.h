// The 44-byte header of a binary layer record: each layer of a binary head file, and the record a
// binary array behind an array control record starts with. Both programs read past it or decode it
// here; what a wrong text or dimension means is each reader's own policy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/little_endian.h"

namespace common {

inline constexpr size_t kLayerTextBytes = 16;
inline constexpr size_t kLayerHeaderBytes = 44;  // KSTP KPER PERTIM TOTIM TEXT NCOL NROW ILAY

struct LayerHeader {
  int32_t kstp = 0, kper = 0;
  float pertim = 0.0f, totim = 0.0f;
  char text[kLayerTextBytes] = {};      // the quantity, e.g. "            HEAD"
  int32_t ncol = 0, nrow = 0, ilay = 0;  // ilay < 0 in a cross-section file
  std::string_view name() const { return {text, kLayerTextBytes}; }
};

inline LayerHeader decode_layer_header(const unsigned char* b) {
  LayerHeader h;
  h.kstp = le_i32(b);
  h.kper = le_i32(b + 4);
  h.pertim = le_f32(b + 8);
  h.totim = le_f32(b + 12);
  std::memcpy(h.text, b + 16, kLayerTextBytes);
  h.ncol = le_i32(b + 32);
  h.nrow = le_i32(b + 36);
  h.ilay = le_i32(b + 40);
  return h;
}

}  // namespace common
