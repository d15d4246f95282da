// Budget-file header decoding and data sizes.
#include "common/budget_layout.h"

#include <cstring>
#include <limits>

#include "common/little_endian.h"

namespace common {

// The buffer must hold 36 bytes, or 44 when timed; without the times, pertim and totim stay 0 and
// the text starts at byte 8.
BudgetTermHeader decode_budget_header(const unsigned char* b, bool timed) {
  BudgetTermHeader h;
  h.kstp = le_i32(b);
  h.kper = le_i32(b + 4);
  size_t at = 8;
  if (timed) {
    h.pertim = le_f32(b + 8);
    h.totim = le_f32(b + 12);
    at = 16;
  }
  // Copied without a terminating zero, so text must be read by length, as name() does.
  std::memcpy(h.text, b + at, kBudgetTextBytes);
  h.ncol = le_i32(b + at + 16);
  h.nrow = le_i32(b + at + 20);
  h.nlay = le_i32(b + at + 24);
  return h;
}

CompactExtension decode_compact_extension(const unsigned char* b) {
  return CompactExtension{le_i32(b), le_f32(b + 4), le_f32(b + 8), le_f32(b + 12)};
}

int64_t budget_data_bytes(int32_t method, int32_t ncol, int32_t nrow, int32_t nlay, int32_t nval, int32_t nlist) {
  // Each dimension and count is below 2^31, so a layer holds fewer than 2^62 cells; every other
  // product is checked before it is formed.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t cols = ncol < 0 ? 0 : ncol, rows = nrow < 0 ? 0 : nrow;
  // Widened before the sign change, because negating the lowest int32 would overflow in 32 bits.
  const int64_t layers = nlay < 0 ? -static_cast<int64_t>(nlay) : nlay;
  // Comparing with the quotient detects overflow before multiplying; a zero factor skips the
  // division and gives 0.
  auto times = [&](int64_t a, int64_t b) { return (a != 0 && b > kMax / a) ? kBeyondAnyFile : a * b; };
  const int64_t layer = times(cols, rows);  // below 2^62
  switch (method) {
    case kMethodArray:
    case kMethodCompactArray: {
      const int64_t cells = times(layer, layers);
      return cells == kBeyondAnyFile ? cells : times(cells, 4);
    }
    case kMethodList:
    case kMethodValueList: {
      const int64_t values = method == kMethodList ? 1 : (nval < 0 ? 0 : nval);
      // An entry is a 4-byte node and its 4-byte values: NVAL 3 gives 4 + 4 * 3 = 16 bytes, so 10
      // entries take 160.
      return times(nlist < 0 ? 0 : nlist, 4 + 4 * values);
    }
    // Each cell has a 4-byte layer number and a 4-byte real.
    case kMethodLayerArray: return times(layer, 8);
    case kMethodLayer1Array: return times(layer, 4);
    default: return kUnknownMethod;
  }
}

}  // namespace common
