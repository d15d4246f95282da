// The rare cases of the fixed-layout fields: the general engine's field routines.
#include "common/fixed_fields.h"

#include "common/fortran_fields.h"

namespace fortran::fixed {

static_assert(kFieldSlack >= kRawSlack, "the general routines' scratch must fit in the fields' slack");

char* i_field_slow(char* p, int32_t v, int w) { return i_raw(p, v, w, -1, false); }

char* e_field_slow(char* p, float v, int w, int d, int scale) { return e_raw(p, v, w, d, scale, 0, 'E', false); }

char* g_field_slow(char* p, float v, int w, int d) { return g_raw(p, v, true, w, d, 0, 0, false); }

}  // namespace fortran::fixed
