/* wellsol: analytical aquifer-test solutions for host programs. C interface (C99 or C++); every
   argument is passed by address and every function returns a double.

   Each call is complete in itself: nothing is initialised, allocated or kept between calls.
   All working data live in the call's own storage, so the functions may be called from several
   threads at once. Console line: an evaluation of the confined form (Sy < 1e-6) with a partially
   penetrating pumped well always runs its series to the term limit and writes one line to
   standard error ("PROGRAM CONTINUES TO NEXT TIME STEP BECAUSE NNN EXCEEDS NMAX."); the value is
   not affected.

   Units: any consistent system (lengths, times, rates and transmissivities in one system, e.g.
   m, s, m3/s, m2/s). Arguments marked "dimensionless" have no unit. No argument is checked:
   zero or negative radii, thicknesses, times, storages or transmissivities give NaN, infinite or
   meaningless values, and nothing else happens. Thresholds written "(single precision)" compare
   with that constant rounded to float, e.g. 1e-12 is 9.99999996e-13 and 0.001 is 0.0010000000475.

   Accuracy of the Laplace inversion (Stehfest's method: 12 terms for WLeakyMoench, 8 for
   WUnconMoench and SUnconMoench), measured against the Theis well function W(u) = E1(u)
   (exact values) at 1000 points per decade of u from 1e-6 to 10. WLeakyMoench: no leakage
   (a3 = 0), line source (rD <= 0.99). WUnconMoench: confined (Sy = 0), fully penetrating pumped
   and observation wells, no wellbore storage (Sk = -1), r/rw = 1000; SUnconMoench gives the same
   W times Q/(4*pi*T).

     WLeakyMoench                           WUnconMoench, SUnconMoench
     u              max |W-E1|  max rel     u              max |W-E1|  max rel
     1e-6 .. 5e-3   4.1e-7      7.8e-8      1e-6 .. 0.01   1.82e-4     4.5e-5
     5e-3 .. 0.5    1.6e-4      9.9e-5      0.01 .. 0.06   2.2e-4      9.4e-5
     0.5  .. 2      6.6e-5      9.8e-4      0.06 .. 1      7.4e-4      3.4e-3
     2    .. 5      4.8e-5      2.2e-2      1    .. 3      8.0e-4      2.8e-2
     5    .. 10     2.5e-5      1.94        3    .. 4.8    5.4e-4      0.31
                                            4.81 .. 10     0 returned (W below 0.001)

   So the relative error is within 1e-4 for u up to 0.55 (WLeakyMoench) and up to 0.066
   (WUnconMoench). At late times (u <= 0.01) the 8-term inversion never comes closer than 1.8e-4
   in absolute terms; at early times (large u) the relative error grows to 2 % at u = 5 and to
   a result 2.9 times E1 at u = 10 (WLeakyMoench), and to 31 % at u = 4.8 (WUnconMoench).
   tests/wellsol/test_theis_accuracy.cpp checks every figure of the table.
   Between u = 5e-3 and 2 most of WLeakyMoench's error comes from its Bessel routine (errors of
   1e-9 magnified by the inversion weights); with exact Bessel values the same inversion is off
   by 4.5e-6 at u = 0.1.
   Other cases, against the exact inverse of the same Laplace-domain solution (4 points per
   decade): with leakage (a2 = 1e-4, a3 = 0.1; a2 = 1, a3 = 0.05) and at an observation point
   with wellbore storage (rD = 20, WD = 0.25, Sk = 2), WLeakyMoench is within 1.6e-4 (7.5e-5
   relative) for u <= 0.5 and 7.2e-4 relative for u <= 2; from u = 2 to 10 the relative error
   reaches 4.8. Wellbore storage and skin at the pumped well add late-time errors (u <= 0.01):
   WLeakyMoench with WD = 100, Sk = 2 up to 1.5e-3 (1.9e-4 relative), WUnconMoench with
   Ss*(l-d) = 0.05 up to 1.7e-3 (3.9e-4 relative) for Sk = 0 and 7.5e-3 (8.7e-4 relative) for
   Sk = 2. */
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

/* Normalised head response of an air-pressurised slug test, interpolated in a table of
   precomputed responses (dimensionless; P at the start of the test, falling towards 0).
     T   transmissivity [length^2/time]; only the product T*t is used.
     t   time since the start of the test [time].
     S   storativity [dimensionless].
     dc  diameter of the casing in which the water level moves [length].
     dw  diameter of the well screen or borehole [length]. The screen radius is dc/2 when
         dw < dc/2 (dw itself, not its half, is compared), else dw/2.
     P   third coordinate of the table, the pressurisation fraction [dimensionless, 0 to 1];
         values above 0.9999 are taken as 0.9999; below 0.2 the table is continued linearly to a
         response of 0 at P = 0.
   With rc = dc/2 and rs the screen radius: alpha = S*(rs/rc)^2, limited to [1.1e-9, 0.09999]
   (single precision), and the dimensionless time beta = T*t/rc^2. beta below 0.001 (single
   precision) returns P (at most 0.9999); beta of 100 or more returns 0. Between the table's
   nodes (20 per decade of beta, 1 per decade of alpha, P = 0.2, 0.4, 0.6, 0.8, 0.9, 1) the
   interpolation is linear in log10(beta), log10(alpha) and P; it departs from the model behind
   the table by up to 4e-4 between time nodes, 1.2e-2 between alpha nodes and 1.9e-2 between P
   nodes. */
WELLSOL_API double WELLSOL_CALL FWAirSLUG(const double* T, const double* t, const double* S, const double* dc, const double* dw, const double* P);

/* Well function W (dimensionless; drawdown = Q*W/(4*pi*T)) of a pumped well in a leaky aquifer
   with storage in its two semiconfining layers, each with a constant head at its far side, and
   with wellbore storage and skin at the pumped well. All arguments are dimensionless and refer to
   one distance r: the distance of the observation point from the well, or rw at the pumped well
   itself (S, T: aquifer storativity and transmissivity; b', K', S': thickness, vertical
   conductivity and storativity of a semiconfining layer).
     u       r^2*S/(4*T*t) > 0; the dimensionless time is 0.25/u. u above 10 returns 0.
     a2, a3  first semiconfining layer: a2 = S'/S (> 0; a2 = 0 gives NaN, a small value such as
             1e-10 gives the layer without storage, Hantush's leaky aquifer);
             a3 = r/B = r*sqrt(K'/(T*b')) (>= 0; 0: no leakage from this layer).
     a4, a5  second semiconfining layer, as a2, a3 (a4 > 0; a5 = 0 with a4 = 1 means no second
             layer). When a4 < 1e-12 (single precision), a4 and a5 are set to a2 and a3: the two
             layers are alike, and the caller's variables are changed (the only arguments the
             library ever writes).
     a6      not used.
     rD      r/rw. rD <= 0.99 (single precision, so 0.99 itself counts): line source without
             wellbore storage or skin (WD and Sk not used). 0.99 < rD <= 1: the pumped well
             itself. rD > 1: an observation point at distance r.
     WD      wellbore storage, rc^2/(2*r^2*S) for a casing of radius rc (>= 0; 0: none); note
             r, not rw: at an observation point this is the pumped well's value divided by rD^2.
     Sk      skin factor of the pumped well (0: none). */
WELLSOL_API double WELLSOL_CALL WLeakyMoench(const double* u, const double* a2, const double* a3, double* a4, double* a5,
                                             const double* a6, const double* rD, const double* WD, const double* Sk);

/* Well function W (dimensionless; drawdown = Q*W/(4*pi*T)) of a partially penetrating pumped
   well in an anisotropic unconfined aquifer with instantaneous drainage at the water table
   (confined when Sy < 1e-6), with wellbore storage and skin, observation wells, piezometers and
   delayed observation-well response. Lengths in one unit; depths are measured down from the top
   of the aquifer (the water table), 0 <= depth <= b.
     u       r^2*S/(4*T*t) > 0 with S = Ss*b and r the observation distance (rw at the pumped
             well); the dimensionless time is (r/rw)^2/(4*u).
     rw      radius of the pumped well [length, > 0].
     Sk      skin factor [dimensionless]. Sk <= -1 switches off both skin and wellbore storage;
             Sk > -1 (also -0.5) keeps both: the wellbore storage is that of a casing of radius
             rw, 1/(2*Ss*(l-d)).
     r       distance of the observation point from the pumped well [length, >= rw];
             r/rw <= 1.000001 means the pumped well itself (z1, z2 and rp are then not used).
     Ss      specific storage [1/length, > 0].
     Sy      specific yield [dimensionless, 0 to 1]; Sy < 1e-6 selects the confined form.
     b       saturated thickness [length, > 0].
     Kd      vertical over horizontal hydraulic conductivity [dimensionless, > 0].
     d, l    depths of the top and the bottom of the pumped well's screen [length, d < l]. A
             screen over more than 99 % of b is fully penetrating.
     z1, z2  depths of the lower and the upper end of the observation well's screen [length,
             z1 >= z2]. z1 - z2 > 0.99*b: fully penetrating; |z1 - z2| < 0.00999999*b (single
             precision): a piezometer at the mid-depth (so z1 = z2 is a piezometer at z1); a
             screen given with z2 below z1 is never fully penetrating.
     rp      radius of the observation well's standpipe [length]; rp < 1e-6 (e.g. 0): no delayed
             response. A piezometer never has one.
   A result below 0.001 (single precision) is returned as 0. */
WELLSOL_API double WELLSOL_CALL WUnconMoench(const double* u, const double* rw, const double* Sk, const double* r,
                                             const double* Ss, const double* Sy, const double* b, const double* Kd,
                                             const double* d, const double* l, const double* z1, const double* z2,
                                             const double* rp);

/* Drawdown [length] of the same solution at time t: Q*W/(4*pi*T), W as WUnconMoench gives it for
   u = r^2*Ss*b/(4*T*t) and the same rw, Sk, r, Ss, Sy, b, Kd, d, l, z1, z2, rp (r = rw at the
   pumped well: r = 0 gives u = 0 and a NaN).
     t       time since pumping started [time, > 0].
     Q       pumping rate [length^3/time].
     T       transmissivity [length^2/time, > 0].
     flag    when not 0, T, Ss, Sy and Kd are given as their base-10 logarithms (log10 of the
             values in the units above) and 10 raised to them is used; 0: as they are. */
WELLSOL_API double WELLSOL_CALL SUnconMoench(const double* t, const double* Q, const double* rw, const double* Sk,
                                             const double* r, const double* T, const double* Ss, const double* Sy,
                                             const double* b, const double* Kd, const double* d, const double* l,
                                             const double* z1, const double* z2, const double* rp, const int32_t* flag);

#ifdef __cplusplus
}
#endif

#endif
