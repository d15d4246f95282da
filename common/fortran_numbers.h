// Conversion of one numeric input field (private to common/): the Iw and Fw.d readings shared by
// formatted reads, list-directed reads and the word scanner's number fields.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fortran {

// Iw: optional sign and digits; blanks are ignored (bz: read as zeros); all blank reads 0.
bool read_int_chars(const char* p, size_t n, bool bz, int32_t& v);

// Fw.d / Ew.d / Gw.d: optional sign, digits with an optional point, optional exponent
// (E, D or Q with an optional sign, or a sign alone). Without a point the last d digits are
// decimals; without an exponent the scale factor k divides by 10^k. Correctly rounded to float;
// a value beyond the float range is an error, one below it reads as zero.
bool read_real_chars(const char* p, size_t n, int d, int scale, bool bz, float& v);

}  // namespace fortran
