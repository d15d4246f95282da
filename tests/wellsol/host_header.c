/* The host header as a C compiler sees it (C99, pedantic, warnings as errors): the four
   functions taken as pointers of the types a C host declares, and one called through its pointer. */
#include "wellsol/wellsol.h"

typedef double(WELLSOL_CALL* SlugFn)(const double*, const double*, const double*, const double*, const double*,
                                     const double*);
typedef double(WELLSOL_CALL* LeakyFn)(const double*, const double*, const double*, double*, double*, const double*,
                                      const double*, const double*, const double*);
typedef double(WELLSOL_CALL* UnconFn)(const double*, const double*, const double*, const double*, const double*,
                                      const double*, const double*, const double*, const double*, const double*,
                                      const double*, const double*, const double*);
typedef double(WELLSOL_CALL* SUnconFn)(const double*, const double*, const double*, const double*, const double*,
                                       const double*, const double*, const double*, const double*, const double*,
                                       const double*, const double*, const double*, const double*, const double*,
                                       const int32_t*);

int wellsol_c_host_declarations(void);
double wellsol_c_host_leaky(double u);

/* 4 when every function converts to the pointer type above (a mismatch does not compile). */
int wellsol_c_host_declarations(void) {
  SlugFn slug = FWAirSLUG;
  LeakyFn leaky = WLeakyMoench;
  UnconFn uncon = WUnconMoench;
  SUnconFn suncon = SUnconMoench;
  return (slug != 0) + (leaky != 0) + (uncon != 0) + (suncon != 0);
}

/* WLeakyMoench called from C, with the observation-point arguments of test_host_c.cpp. */
double wellsol_c_host_leaky(double u) {
  LeakyFn leaky = WLeakyMoench;
  const double a2 = 0.02, a3 = 0.1, a6 = 0.0, rD = 20.0, WD = 100.0, Sk = 2.0;
  double a4 = 0.0, a5 = 0.0;
  return leaky(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
}
