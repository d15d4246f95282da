// partrack: particle tracking through a block-centred finite-difference flow model.
#include <string>

#include "common/console.h"
#include "partrack/run/entry.h"

int main(int argc, char** argv) {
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
