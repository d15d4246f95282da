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

template <class T, class Convert>
ReadStatus read_free(LineSource& src, T* values, size_t n, Convert convert) {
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
      T v{};
      if (!convert(word, v)) return ReadStatus::Error;
      for (size_t r = 0; r < repeat && k < n; ++r) values[k++] = v;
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

ReadStatus read_free_reals(LineSource& src, float* values, size_t n) {
  return read_free(src, values, n, [](std::string_view w, float& v) { return parse_real_field(w, 0, v); });
}

ReadStatus read_free_ints(LineSource& src, int32_t* values, size_t n) {
  return read_free(src, values, n, [](std::string_view w, int32_t& v) { return parse_int_field(w, v); });
}

}  // namespace fortran
