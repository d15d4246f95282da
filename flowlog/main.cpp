// flowlog: simulated flow log of a pumped well from a radial model's budget file.
#include "common/build_info.h"
#include "common/console.h"
#include "flowlog/flowlog.h"
#include "flowlog/usage.h"

int main(int argc, char** argv) {
  common::StdConsole con;
  // The dialogue takes no arguments; only the usage and version requests are answered here.
  if (argc > 1 && (common::asks_for_usage(argv[1]) || common::asks_for_version(argv[1]))) {
    if (common::asks_for_usage(argv[1])) flowlog::write_usage(con);
    else flowlog::write_version(con);
    con.flush();
    return 0;
  }
  int code = flowlog::flowlog_main(con);
  con.flush();
  return code;
}
