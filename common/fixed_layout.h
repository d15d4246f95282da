// Record layouts compiled when the program is compiled: a format text of I, E and G fields, nX,
// kP and repeated groups, such as "(I7,1X,1P,E12.5,4(1X,E12.5),3(1X,I4),1X,I7)", becomes a list
// of fields with constant widths (so constant columns), and write_fields puts one value into each,
// straight into the caller's buffer (write_line: a unit file's write buffer). The
// general engine (fortran::Format) writes the same text byte for byte; it stays for formats known
// only at run time. A text with anything else in it does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/fixed_fields.h"
#include "common/units.h"

namespace fortran::fixed {

struct Field {
  char op = 0;  // 'I', 'E' or 'G'
  int w = 0, d = 0;
  int scale = 0;  // the kP in force
  int pre = 0;    // blanks before the field (nX)
};

inline constexpr int kMaxFields = 40;

struct Layout {
  Field field[kMaxFields]{};
  int n = 0;       // fields, one value each
  int length = 0;  // columns of a record; positioning after the last field writes nothing
};

namespace detail {

class LayoutCompiler {
 public:
  explicit constexpr LayoutCompiler(std::string_view text) : s_(text) {}

  constexpr Layout compile() {
    expect('(');
    list();
    expect(')');
    skip_blanks();
    if (i_ != s_.size()) fault();
    return out_;
  }

 private:
  // A fault makes the compile-time evaluation fail, so a layout that does not fit stops the build.
  static void fault() { throw "record layout outside I, E, G, nX, kP and repeated groups"; }

  constexpr void skip_blanks() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  constexpr char peek() {
    skip_blanks();
    return i_ < s_.size() ? upper(s_[i_]) : '\0';
  }
  static constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
  constexpr void expect(char c) {
    if (peek() != c) fault();
    ++i_;
  }
  constexpr bool digit() { return peek() >= '0' && peek() <= '9'; }
  constexpr int number() {
    if (!digit()) fault();
    int v = 0;
    while (digit()) {
      v = 10 * v + (s_[i_++] - '0');
      if (v > 999) fault();
    }
    return v;
  }

  constexpr void list() {
    for (;;) {
      item();
      if (peek() != ',') return;
      ++i_;
    }
  }

  constexpr void item() {
    const int rep = digit() ? number() : 1;
    switch (peek()) {
      case '(': {
        ++i_;
        const size_t body = i_;
        for (int r = 0; r < rep; ++r) {
          i_ = body;
          list();
        }
        expect(')');
        return;
      }
      case 'X':
        ++i_;
        pending_ += rep;
        return;
      case 'P':
        ++i_;
        scale_ = rep;
        if (peek() == 'E' || peek() == 'G') item();  // 1PE12.5
        return;
      case 'I':
      case 'E':
      case 'G': {
        const char op = peek();
        ++i_;
        Field f{op, number(), 0, scale_, pending_};
        if (op != 'I') {
          expect('.');
          f.d = number();
        }
        for (int r = 0; r < rep; ++r) {
          if (out_.n == kMaxFields) fault();
          out_.field[out_.n++] = f;
          out_.length += f.pre + f.w;
          f.pre = 0;
        }
        pending_ = 0;
        return;
      }
      default:
        fault();
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  Layout out_{};
  int scale_ = 0, pending_ = 0;
};

template <Field F, class V>
inline char* put_field(char* p, V v) {
  if constexpr (F.pre > 0) p = blanks<F.pre>(p, F.pre);
  if constexpr (F.op == 'I') {
    static_assert(std::is_same_v<V, int32_t>, "an I field takes an int32 value");
    return put_i<F.w>(p, v);
  } else if constexpr (F.op == 'E') {
    static_assert(std::is_same_v<V, float>, "an E field takes a float value");
    return put_e<F.w, F.d, F.scale>(p, v);
  } else {
    static_assert(std::is_same_v<V, float> && F.scale == 0, "a G field takes a float value, without kP");
    return put_g<F.w, F.d>(p, v);
  }
}

}  // namespace detail

consteval Layout compile(std::string_view text) { return detail::LayoutCompiler(text).compile(); }

// Writes one record of layout L (the values in the order of its fields) at p, which has room for
// L.length + kFieldSlack bytes; returns p + L.length.
template <const Layout& L, class... V>
inline char* write_fields(char* p, V... v) {
  static_assert(sizeof...(V) == static_cast<size_t>(L.n), "one value per field of the layout");
  [&]<size_t... K>(std::index_sequence<K...>) {
    ((p = detail::put_field<L.field[K]>(p, v)), ...);
  }(std::index_sequence_for<V...>{});
  return p;
}

// Writes one record of layout L and its line end into the write buffer of the text file f.
template <const Layout& L, class... V>
inline void write_line(common::UnitFile& f, V... v) {
  constexpr size_t n = static_cast<size_t>(L.length) + 1;
  char* p = f.reserve(n + kFieldSlack);
  *write_fields<L>(p, v...) = '\n';
  f.commit(n);
}

}  // namespace fortran::fixed
