// Fuzz target: the format engine. The first line of the input is a format text; it is compiled,
// a record of values made from the following bytes is written through it, and the rest of the
// input is read through it as text (into mixed targets, reals and integers), then read
// list-directed. Anything a compiled format writes must stay within the room its values need.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/fortran_engine.h"
#include "common/fortran_fields.h"
#include "common/fortran_format.h"

namespace {

// Values from the bytes after the format line: one kind byte, then up to 8 bytes of payload.
std::vector<fortran::Value> values_from(std::string_view b, std::vector<std::string>& texts) {
  std::vector<fortran::Value> v;
  size_t p = 0;
  while (p < b.size() && v.size() < 40) {
    const unsigned char kind = static_cast<unsigned char>(b[p++]);
    uint64_t bits = 0;
    const size_t n = std::min<size_t>(8, b.size() - p);
    std::memcpy(&bits, b.data() + p, n);
    p += n;
    switch (kind % 4) {
      case 0:
        v.emplace_back(static_cast<long long>(bits));
        break;
      case 1: {
        float f;
        uint32_t u = static_cast<uint32_t>(bits);
        std::memcpy(&f, &u, 4);
        v.emplace_back(f);
        break;
      }
      case 2: {
        double d;
        std::memcpy(&d, &bits, 8);
        v.emplace_back(d);
        break;
      }
      default:
        texts.emplace_back(b.substr(p - n, n));
        break;
    }
  }
  for (const std::string& t : texts) v.emplace_back(std::string_view(t));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t eol = in.find('\n');
  const std::string_view text = in.substr(0, eol);
  const std::string_view rest = eol == std::string_view::npos ? std::string_view() : in.substr(eol + 1);
  try {
    const fortran::Format f(text);

    std::vector<std::string> texts;
    texts.reserve(40);
    const std::vector<fortran::Value> values = values_from(rest.substr(0, std::min<size_t>(rest.size(), 360)), texts);
    std::string out;
    f.write(out, values);
    // Each value takes one field (at most 32767 columns, or what a free-width field needs) after at
    // most the idle bound of positions, literals and line ends; so does what follows the last one.
    const size_t bound = (values.size() + 1) * (static_cast<size_t>(fortran::kMaxIdle) + 2 * 32768 +
                                                fortran::kMaxFreeWidth + 360);
    if (out.size() > bound) {
      std::fprintf(stderr, "a record of %zu values wrote %zu characters\n", values.size(), out.size());
      std::abort();
    }

    float reals[64];
    int32_t ints[64];
    std::string strs[4];
    const size_t n = rest.empty() ? 0 : static_cast<unsigned char>(rest[0]) % 64;
    {
      fortran::StringLineSource src(rest);
      f.read_reals(src, reals, n);
    }
    {
      fortran::StringLineSource src(rest);
      f.read_ints(src, ints, n);
    }
    {
      std::vector<fortran::Target> t;
      for (size_t k = 0; k < n && k < rest.size(); ++k) {
        switch (static_cast<unsigned char>(rest[k]) % 3) {
          case 0: t.emplace_back(&reals[k]); break;
          case 1: t.emplace_back(&ints[k]); break;
          default: t.emplace_back(&strs[k % 4]); break;
        }
      }
      fortran::StringLineSource src(rest);
      f.read(src, t);
    }
  } catch (const std::invalid_argument&) {
  }
  // The rest as list-directed input as well.
  float reals[32];
  int32_t ints[32];
  const size_t n = size == 0 ? 0 : data[0] % 32;
  {
    fortran::StringLineSource src(rest);
    fortran::read_free_reals(src, reals, n);
  }
  {
    fortran::StringLineSource src(rest);
    fortran::read_free_ints(src, ints, n);
  }
  return 0;
}
