// wellsol: the exported entry points. Each reads its arguments through the caller's addresses
// and hands them to the solution code; only WLeakyMoench writes back (its 4th and 5th arguments).
#include "wellsol/wellsol.h"

#include <cmath>

#include "wellsol/pumping_well.h"

#if defined(_WIN32)
#include <windows.h>
// The entry routine only turns off the per-thread attach notifications.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
#endif

extern "C" {

WELLSOL_API double WELLSOL_CALL WLeakyMoench(const double* u, const double* a2, const double* a3, double* a4, double* a5,
                                             const double* /*a6: not used*/, const double* rD, const double* WD,
                                             const double* Sk) {
  return wellsol::leaky_well_function(*u, *a2, *a3, *a4, *a5, *rD, *WD, *Sk);
}

WELLSOL_API double WELLSOL_CALL WUnconMoench(const double* u, const double* rw, const double* Sk, const double* r,
                                             const double* Ss, const double* Sy, const double* b, const double* Kd,
                                             const double* d, const double* l, const double* z1, const double* z2,
                                             const double* rp) {
  return wellsol::unconfined_well_function({*u, *rw, *Sk, *r, *Ss, *Sy, *b, *Kd, *d, *l, *z1, *z2, *rp});
}

WELLSOL_API double WELLSOL_CALL SUnconMoench(const double* t, const double* Q, const double* rw, const double* Sk,
                                             const double* r, const double* T, const double* Ss, const double* Sy,
                                             const double* b, const double* Kd, const double* d, const double* l,
                                             const double* z1, const double* z2, const double* rp, const int32_t* flag) {
  double tr = *T, ss = *Ss, sy = *Sy, kd = *Kd;
  if (*flag != 0) {  // logged parameters
    tr = std::pow(10.0, tr);
    ss = std::pow(10.0, ss);
    sy = std::pow(10.0, sy);
    kd = std::pow(10.0, kd);
  }
  const double u = *r * *r * ss * *b / (4.0 * tr * *t);
  const double W = wellsol::unconfined_well_function({u, *rw, *Sk, *r, ss, sy, *b, kd, *d, *l, *z1, *z2, *rp});
  return *Q * W / (12.566370614359172 * tr);
}

}  // extern "C"
