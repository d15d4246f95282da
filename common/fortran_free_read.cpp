// List-directed (free-format) input of reals and integers: values separated by blanks, tabs or a
// comma, continued over as many lines as needed; "r*v" repeats v r times, "r*" and an empty
// place between two commas are null values that leave their element unchanged, "/" ends the read.
#include <string>

#include "common/fortran_format.h"
#include "common/fortran_numbers.h"

namespace fortran {

namespace {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

// `store(k, word)` converts `word` into element k; false when it is not a number of its kind.
template <class Store>
ReadStatus read_free(LineSource& src, size_t n, Store store) {
  std::string line;
  size_t pos = 0;
  bool have_line = false;
  auto status_at_end = [&src] {
    return src.status == common::IoStatus::Error ? ReadStatus::Error : ReadStatus::End;
  };
  // Moves to the next character that is not a blank, reading lines as needed; false at the end.
  auto skip_blanks = [&]() -> bool {
    for (;;) {
      if (have_line) {
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        if (pos < line.size()) return true;
      }
      if (!src.next(line)) return false;
      have_line = true;
      pos = 0;
    }
  };
  size_t k = 0;
  while (k < n) {
    if (!skip_blanks()) return status_at_end();
    char c = line[pos];
    if (c == '/') return ReadStatus::Ok;
    if (c == ',') {  // null value
      ++pos;
      ++k;
      continue;
    }
    size_t end = pos;
    while (end < line.size() && !ends_value(line[end])) ++end;
    std::string_view word(line.data() + pos, end - pos);
    pos = end;
    size_t repeat = 1;
    const size_t star = word.find('*');
    if (star != std::string_view::npos) {
      int32_t r = 0;
      std::string_view count = word.substr(0, star);
      if (count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos ||
          !parse_int_field(count, r) || r < 1)
        return ReadStatus::Error;
      repeat = static_cast<size_t>(r);
      word = word.substr(star + 1);
    }
    if (word.empty()) {  // r*: r null values
      k += repeat < n - k ? repeat : n - k;
    } else {
      for (size_t r = 0; r < repeat && k < n; ++r)
        if (!store(k++, word)) return ReadStatus::Error;
    }
    // The separator after a value: blanks and at most one comma (which is then no null value).
    if (k < n) {
      if (!skip_blanks()) return status_at_end();
      if (line[pos] == ',') ++pos;
    } else if (pos < line.size() && line[pos] == ',') {
      ++pos;
    }
  }
  return ReadStatus::Ok;
}

}  // namespace

// A value is stored only when the whole word converts, so a failed read leaves it unchanged.
ReadStatus read_free_reals(LineSource& src, float* values, size_t n) {
  return read_free(src, n, [values](size_t k, std::string_view w) { return parse_real_field(w, 0, values[k]); });
}

ReadStatus read_free_ints(LineSource& src, int32_t* values, size_t n) {
  return read_free(src, n, [values](size_t k, std::string_view w) { return parse_int_field(w, values[k]); });
}

ReadStatus read_free(LineSource& src, std::span<const Target> targets) {
  return read_free(src, targets.size(), [targets](size_t k, std::string_view w) {
    const Target& t = targets[k];
    switch (t.kind) {
      case Target::Kind::Int: return parse_int_field(w, *static_cast<int32_t*>(t.ptr));
      case Target::Kind::Real: return parse_real_field(w, 0, *static_cast<float*>(t.ptr));
      case Target::Kind::Text: *static_cast<std::string*>(t.ptr) = std::string(w); return true;
    }
    return false;
  });
}

}  // namespace fortran
