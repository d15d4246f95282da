// flowlog: simulated flow log of a pumped well from a radial model's budget file.
#include "common/console.h"
#include "flowlog/flowlog.h"

int main() {
  common::StdConsole con;
  int code = flowlog::flowlog_main(con);
  con.flush();
  return code;
}
