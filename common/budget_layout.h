// The binary layout of the flow model's cell-by-cell budget file, as both programs read it: the
// term header (with or without the two times after the period), the compact-form extension that a
// negative layer count announces, the counts that follow it, and the size of a term's data for
// each method. Decoding and sizes only: what a damaged or unknown value means (stop, skip, read as
// another method) is each reader's own policy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

inline constexpr size_t kBudgetTextBytes = 16;         // term and auxiliary names, blank-padded
inline constexpr size_t kBudgetHeaderBytes = 36;       // KSTP KPER TEXT NCOL NROW NLAY
inline constexpr size_t kBudgetTimedHeaderBytes = 44;  // KSTP KPER PERTIM TOTIM TEXT NCOL NROW NLAY

struct BudgetTermHeader {
  int32_t kstp = 0, kper = 0;
  float pertim = 0.0f, totim = 0.0f;     // the timed layout only
  char text[kBudgetTextBytes] = {};      // the term name
  int32_t ncol = 0, nrow = 0, nlay = 0;  // a negative layer count announces the compact form
  std::string_view name() const { return {text, kBudgetTextBytes}; }
};

// A header of either layout from its kBudgetHeaderBytes or kBudgetTimedHeaderBytes bytes.
BudgetTermHeader decode_budget_header(const unsigned char* bytes, bool timed);

// Compact form: the extension after the header, then NVAL and NVAL-1 auxiliary names (method 5),
// then NLIST (methods 2 and 5), each count an int32.
inline constexpr size_t kCompactExtensionBytes = 16;  // method, DELT, PERTIM, TOTIM

struct CompactExtension {
  int32_t method = 0;
  float delt = 0.0f, pertim = 0.0f, totim = 0.0f;
};

CompactExtension decode_compact_extension(const unsigned char* bytes);

// Method codes of the compact form (the full form is method 0).
inline constexpr int32_t kMethodArray = 0;          // NCOL*NROW*NLAY reals
inline constexpr int32_t kMethodCompactArray = 1;   // the same
inline constexpr int32_t kMethodList = 2;           // NLIST (node, value) entries
inline constexpr int32_t kMethodLayerArray = 3;     // NCOL*NROW layer numbers, then NCOL*NROW reals
inline constexpr int32_t kMethodLayer1Array = 4;    // NCOL*NROW reals in layer 1
inline constexpr int32_t kMethodValueList = 5;      // NLIST (node, NVAL values) entries

inline bool budget_method_known(int32_t method) { return method >= kMethodArray && method <= kMethodValueList; }
inline bool method_has_nval(int32_t method) { return method == kMethodValueList; }
inline bool method_has_nlist(int32_t method) { return method == kMethodList || method == kMethodValueList; }

// Bytes of the auxiliary names of a method-5 term with NVAL values (NVAL >= 1).
inline int64_t aux_names_bytes(int32_t nval) { return (static_cast<int64_t>(nval) - 1) * kBudgetTextBytes; }

inline constexpr int64_t kUnknownMethod = -1;  // budget_data_bytes: not a method code 0 to 5
inline constexpr int64_t kBeyondAnyFile = -2;  // budget_data_bytes: more bytes than a file can hold

// Bytes of a term's data after its header, extension and counts: NLAY is taken positive, NVAL is
// 1 for method 2; counts must not be negative (the readers refuse those first).
int64_t budget_data_bytes(int32_t method, int32_t ncol, int32_t nrow, int32_t nlay, int32_t nval, int32_t nlist);

}  // namespace common
