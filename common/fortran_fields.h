// The output field routines with every option the format walk needs (private to common/):
// minimum digits of Iw.m, exponent digits of Ew.dEe, the exponent letter, and the SP sign.
#pragma once

#include <cstdint>
#include <string>

namespace fortran {

void put_i_field(std::string& out, int64_t v, int w, int m, bool plus);  // m < 0: no minimum
void put_f_field(std::string& out, double v, int w, int d, int scale, bool plus);
void put_e_field(std::string& out, double v, int w, int d, int scale, int e, char letter, bool plus);
// `single`: v is a float, and the choice between the fixed and the exponent form is made in float
// arithmetic, as for a REAL*4 value.
void put_g_field(std::string& out, double v, bool single, int w, int d, int scale, int e, bool plus);

}  // namespace fortran
