/* wellsol: analytical aquifer-test solutions for host programs. C interface; every argument is
   passed by address and every function returns a double. */
#ifndef WELLSOL_H
#define WELLSOL_H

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
#ifdef __cplusplus
}
#endif

#endif
