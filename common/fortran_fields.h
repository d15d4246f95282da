// The output field routines with every option the format walk needs (private to common/):
// minimum digits of Iw.m, exponent digits of Ew.dEe, the exponent letter, and the SP sign.
// The raw forms write at p and return the end; a field of width w > 0 takes exactly w
// characters, w == 0 (I0, F0.d) what the value needs, at most kMaxFreeWidth. A raw writer may
// store up to kRawSlack bytes of scratch past the end it returns (writing short runs as fixed-size
// blocks is much faster), so callers reserve that much more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fortran_digits.h"

namespace fortran {

inline constexpr size_t kMaxFreeWidth = kDigitBuffer + 16;
inline constexpr size_t kRawSlack = 32;

char* stars_raw(char* p, int w);
char* i_raw(char* p, int64_t v, int w, int m, bool plus);  // m < 0: no minimum
char* f_raw(char* p, double v, int w, int d, int scale, bool plus);
char* e_raw(char* p, double v, int w, int d, int scale, int e, char letter, bool plus);
// `single`: v is a float, and the choice between the fixed and the exponent form is made in float
// arithmetic, as for a REAL*4 value.
char* g_raw(char* p, double v, bool single, int w, int d, int scale, int e, bool plus);
char* a_raw(char* p, std::string_view s, int w);  // w > 0

// The same, appended to a string.
void put_i_field(std::string& out, int64_t v, int w, int m, bool plus);
void put_f_field(std::string& out, double v, int w, int d, int scale, bool plus);
void put_e_field(std::string& out, double v, int w, int d, int scale, int e, char letter, bool plus);
void put_g_field(std::string& out, double v, bool single, int w, int d, int scale, int e, bool plus);

}  // namespace fortran
