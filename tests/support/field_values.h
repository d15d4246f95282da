// Values that stress the writers of formatted fields, for the randomized comparisons of the
// fixed-layout writers with the general format engine: everyday magnitudes, any bit pattern (NaN,
// infinities, subnormals), values next to a rounding half and at a decade bound of the field's
// precision, exact ties, and integers at and beyond the limits of their field.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// How many values (records) a randomized comparison draws: a million, and a tenth of it under
// AddressSanitizer, where a million records of a layout take several seconds per test; the
// sanitizer looks for memory faults, and a tenth still draws every kind of value below thousands
// of times; the full count runs in the Release build of the same suite.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kRandomCount = 100000;
#else
inline constexpr int kRandomCount = 1000000;
#endif

// The bits of a float in hexadecimal, for failure messages.
std::string float_bits(float v);

class FieldValues {
 public:
  explicit FieldValues(uint64_t seed) : state_(seed) {}
  // A real for a field of `sig` significant digits.
  float real(int sig);
  // An integer for a field of `w` columns.
  int32_t integer(int w);
  uint64_t next();  // 64 random bits

 private:
  uint64_t state_;
};

}  // namespace testsupport
