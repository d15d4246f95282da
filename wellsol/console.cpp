// The library's two console messages, written to the process's standard streams. When the host
// has no console (or has closed the streams) the writes fail quietly and nothing else happens.
#include "wellsol/console.h"

#include <cstdio>

namespace wellsol {

void report_bessel_argument() {
  std::fputs(" ARGUMENT OF THE BESSEL FUNCTIONS IS ZERO\n OR LIES IN LEFT HALF COMPLEX PLANE\n", stdout);
  std::fflush(stdout);
}

void report_series_limit() { std::fputs("PROGRAM CONTINUES TO NEXT TIME STEP BECAUSE NNN EXCEEDS NMAX.\n", stderr); }

}  // namespace wellsol
