// The compiled form of a Fortran format and the one routine that walks it (private to common/).
// Writing and reading share the walk: groups, repeat counts, the end of the format and reversion
// are handled here; what a descriptor does to a record is up to the caller's actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fortran_format.h"

namespace fortran {

enum class Op : uint8_t {
  I,           // Iw[.m]        (d = m, -1 without it)
  F,           // Fw.d
  E,           // Ew.d[Ee]      (e = exponent digits, 0 without it)
  D,           // Dw.d
  G,           // Gw.d[Ee]
  A,           // A[w]          (w = -1 without it)
  X,           // nX            (n in w)
  T,           // Tn            (column n)
  TL,          // TLn
  TR,          // TRn
  Slash,       // /
  Colon,       // :
  Lit,         // 'text', "text" or nH text
  Scale,       // kP            (k in w)
  BN,          // blanks in numeric input fields are ignored
  BZ,          // blanks in numeric input fields are zeros
  SignPlus,    // SP
  SignNone,    // S, SS
  GroupBegin,  // r(            (link = index of the matching GroupEnd)
  GroupEnd,    // )             (link = index of the matching GroupBegin)
};

inline bool is_data(Op op) { return op <= Op::A; }

struct Item {
  Op op;
  int32_t rep = 1;  // repeat count of a data descriptor or group
  int32_t w = 0;
  int32_t d = 0;
  int32_t e = 0;
  uint32_t link = 0;
  uint32_t lit_off = 0;  // literal text: offset and length in Impl::lits
  uint32_t lit_len = 0;
};

// Moves a record position for the position edits X, TR, TL and T; false for any other item.
// Reading and writing move through a record alike.
inline bool move_position(const Item& it, size_t& pos) {
  switch (it.op) {
    case Op::X:
    case Op::TR:
      pos += static_cast<size_t>(it.w);
      return true;
    case Op::TL:
      pos = pos > static_cast<size_t>(it.w) ? pos - static_cast<size_t>(it.w) : 0;
      return true;
    case Op::T:
      pos = static_cast<size_t>(it.w - 1);
      return true;
    default:
      return false;
  }
}

inline constexpr int kMaxGroupDepth = 32;

// What a record may do between two values (descriptors walked, blanks moved over, literal
// characters and line ends, a repeated '/' counting each repeat) before a write stops and a read
// fails. Only a damaged format gets there, such as 99999(99999(1X)) or 99999999/, which would
// otherwise walk for hours or build gigabytes of blank lines for a handful of values.
inline constexpr int64_t kMaxIdle = int64_t{1} << 20;

struct IdleGuard {
  int64_t spent = 0;
  void reset() { spent = 0; }
  // Counts a descriptor that takes no value; false once the bound is passed.
  bool spend(const Item& it) {
    switch (it.op) {
      case Op::Slash:
        spent += it.rep;
        break;
      case Op::X:
      case Op::TR:
      case Op::TL:
        spent += it.w;
        break;
      case Op::Lit:
        spent += 1 + static_cast<int64_t>(it.lit_len);
        break;
      default:
        spent += 1;
        break;
    }
    return spent <= kMaxIdle;
  }
  bool spend_one() { return ++spent <= kMaxIdle; }
};

// One step of a record written straight through: a data field or a literal with the blanks
// that precede it, or a line end. Scale factor and sign control are already resolved.
struct Step {
  Op op;             // a data descriptor, Lit or Slash
  bool plus = false;
  int32_t pre = 0;   // blanks before the step (from nX / TRn)
  int32_t scale = 0;
  int32_t w = 0, d = 0, e = 0;
  uint32_t lit_off = 0, lit_len = 0;
};

struct Format::Impl {
  std::string text;         // the format as given
  std::vector<Item> items;  // the contents of the outer parentheses
  std::string lits;         // the characters of every literal
  uint32_t reversion = 0;   // where the format restarts when values remain at its end
  bool reversion_has_data = false;
  // The format unrolled for a record of exactly `step_values` values (one pass, no reversion),
  // when it has fixed-width fields only and no tabbing back; `step_values` is SIZE_MAX otherwise.
  std::vector<Step> steps;
  size_t step_values = SIZE_MAX;
  size_t step_bound = 0;  // characters such a record writes at most
};

// Compiles `text`; throws std::invalid_argument naming the fault and its position.
void compile_format(std::string_view text, Format::Impl& impl);

// Fills the unrolled steps of a compiled format (left empty when it does not qualify).
void build_steps(Format::Impl& impl);

// Walks the format for `n` data items. Actions:
//   bool data(const Item&)      one data descriptor with an item left; false stops the walk
//   bool other(const Item&)     any other descriptor (not groups, not Colon); false stops
//   bool new_record()           reversion; false stops
//   bool colon()                a ':' passed with items left; false stops
//   void no_data()              values remain but the format (or its reversion part) has no data
//                               descriptor to take them
template <class Actions>
void walk_format(const Format::Impl& f, size_t n, Actions& a) {
  struct Frame {
    uint32_t begin;
    int32_t left;
  };
  Frame stack[kMaxGroupDepth];
  int sp = 0;
  const Item* items = f.items.data();
  const uint32_t end = static_cast<uint32_t>(f.items.size());
  size_t left = n;
  bool had_data = false;
  uint32_t pc = 0;
  for (;;) {
    if (pc == end) {
      if (left == 0) return;
      if (!had_data || !f.reversion_has_data) {
        a.no_data();
        return;
      }
      if (!a.new_record()) return;
      pc = f.reversion;
      sp = 0;
      continue;
    }
    const Item& it = items[pc];
    switch (it.op) {
      case Op::GroupBegin:
        stack[sp++] = {pc, it.rep};
        ++pc;
        break;
      case Op::GroupEnd:
        if (--stack[sp - 1].left > 0) {
          pc = stack[sp - 1].begin + 1;
        } else {
          --sp;
          ++pc;
        }
        break;
      case Op::Colon:
        if (left == 0) return;
        if (!a.colon()) return;
        ++pc;
        break;
      case Op::I:
      case Op::F:
      case Op::E:
      case Op::D:
      case Op::G:
      case Op::A:
        for (int32_t r = 0; r < it.rep; ++r) {
          if (left == 0) return;
          if (!a.data(it)) return;
          --left;
          had_data = true;
        }
        ++pc;
        break;
      default:
        if (!a.other(it)) return;
        ++pc;
        break;
    }
  }
}

}  // namespace fortran
