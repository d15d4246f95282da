/* wellsol: analytical aquifer-test solutions for host programs. C interface; every argument is
   passed by address and every function returns a double.

   Each call is complete in itself: nothing is initialised, allocated or kept between calls.
   All working data live in the call's own storage, so the functions may be called from several
   threads at once. Console line: an evaluation of the confined form (Sy < 1e-6) with a partially
   penetrating pumped well always runs its series to the term limit and writes one line to
   standard error ("PROGRAM CONTINUES TO NEXT TIME STEP BECAUSE NNN EXCEEDS NMAX."); the value is
   not affected. */
#ifndef WELLSOL_H
#define WELLSOL_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define WELLSOL_CALL __stdcall
#else
#define WELLSOL_CALL
#endif

#if defined(WELLSOL_BUILDING)
#if defined(_WIN32)
#define WELLSOL_API __declspec(dllexport)
#else
#define WELLSOL_API __attribute__((visibility("default")))
#endif
#else
#define WELLSOL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

WELLSOL_API double WELLSOL_CALL FWAirSLUG(const double* T, const double* t, const double* S, const double* dc, const double* dw, const double* P);

/* Well function of a leaky aquifer with storage in its two semiconfining layers, wellbore storage
   and skin. u: dimensionless inverse time (time 0.25/u; 0 is returned for u > 10); a2, a3 and
   a4, a5: parameters of the two semiconfining layers (a4 < 1e-12 copies a2, a3 into a4, a5,
   the only arguments the library ever writes); a6: not used; rD: distance over well radius
   (<= 0.99: line source without wellbore effects); WD: wellbore storage; Sk: skin. */
WELLSOL_API double WELLSOL_CALL WLeakyMoench(const double* u, const double* a2, const double* a3, double* a4, double* a5,
                                             const double* a6, const double* rD, const double* WD, const double* Sk);

/* Dimensionless drawdown of a partially penetrating pumped well in an unconfined aquifer
   (confined when Sy < 1e-6), with wellbore storage and skin (off for Sk <= -1), observation
   wells, piezometers and delayed observation-well response. u = r^2 S/(4Tt); rw, r: radii of
   the pumped well and the observation point (r/rw <= 1.000001: the pumped well); Ss, Sy, b, Kd:
   specific storage, specific yield, thickness, vertical/horizontal conductivity ratio; d, l:
   depths of the top and bottom of the pumped screen; z1, z2: depths of the lower and upper end
   of the observation screen; rp: standpipe radius (< 1e-6: no delayed response). Values below
   0.001 are returned as 0. */
WELLSOL_API double WELLSOL_CALL WUnconMoench(const double* u, const double* rw, const double* Sk, const double* r,
                                             const double* Ss, const double* Sy, const double* b, const double* Kd,
                                             const double* d, const double* l, const double* z1, const double* z2,
                                             const double* rp);

/* Drawdown in length units, Q W/(4 pi T), of the same solution at time t for pumping rate Q and
   transmissivity T. When flag is not 0, T, Ss, Sy and Kd are base-10 logarithms. */
WELLSOL_API double WELLSOL_CALL SUnconMoench(const double* t, const double* Q, const double* rw, const double* Sk,
                                             const double* r, const double* T, const double* Ss, const double* Sy,
                                             const double* b, const double* Kd, const double* d, const double* l,
                                             const double* z1, const double* z2, const double* rp, const int32_t* flag);

#ifdef __cplusplus
}
#endif

#endif
