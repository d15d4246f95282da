// partrack: particle tracking through a block-centred finite-difference flow model.
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "common/console.h"
#include "partrack/run/entry.h"

int main(int argc, char** argv) {
#if defined(M_ARENA_MAX)
  // One malloc arena for every thread. The tracking threads allocate only when a buffer of theirs
  // grows (never per particle), so they gain nothing from arenas of their own, and an arena per
  // thread would add its own heap to the run's memory on every processor.
  mallopt(M_ARENA_MAX, 1);
#endif
  std::string tail;
  for (int a = 1; a < argc; ++a) {
    if (a > 1) tail += ' ';
    tail += argv[a];
  }
  common::StdConsole con;
  int code = partrack::partrack_main(con, tail);
  con.flush();
  return code;
}
