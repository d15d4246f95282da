// gwview: pictures and exports of tracking results and flow logs.
#include <string>
#include <vector>

#include "common/console.h"
#include "gwview/gwview.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  common::StdConsole con;
  const int code = gwview::gwview_main(con, args);
  con.flush();
  return code;
}
