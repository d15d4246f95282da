// The small flowlog model of the fuzz targets (4 rows, 3 columns, 1 layer) and the run on it.
#include "fuzz/flowlog_rig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/console.h"
#include "flowlog/flowlog.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

namespace {

constexpr std::string_view kDis =
    "1 4 3 0 0 0\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "CONSTANT 2.5\n"
    "INTERNAL 1.0 (FREE) 0\n"
    "1.0 2.0\n3.0 4.0\n";
constexpr std::string_view kK = "1 1 5\n1 1 7\n1 1 9 1 1 2\n";
constexpr std::string_view kMeasured =
    "Depth(ft)   Flow(gpm)\n"
    "multiply 2.5\n"
    "time = 2\n"
    "100.5  3.3\n"
    "103\t9\n"
    "99\n"
    "108\n";

void put32(std::string& b, const void* v) { b.append(static_cast<const char*>(v), 4); }

// Two "FLOW RIGHT FACE" records (so that TIME = 2 selects one) after a compact constant-head list.
std::string budget_file() {
  std::string b;
  auto header = [&](const char* text, int32_t nlay) {
    const int32_t head[2] = {1, 1}, dims[3] = {3, 4, nlay};
    put32(b, &head[0]);
    put32(b, &head[1]);
    char t[16];
    std::memset(t, ' ', 16);
    std::memcpy(t, text, std::strlen(text));
    b.append(t, 16);
    for (int32_t d : dims) put32(b, &d);
  };
  header("   CONSTANT HEAD", -1);
  const int32_t itype = 2, nlist = 1, node = 5;
  const float f = 1.0f;
  put32(b, &itype);
  for (int k = 0; k < 3; ++k) put32(b, &f);
  put32(b, &nlist);
  put32(b, &node);
  put32(b, &f);
  for (int rec = 0; rec < 2; ++rec) {
    header("FLOW RIGHT FACE ", 1);
    for (int c = 0; c < 12; ++c) {
      const float q = static_cast<float>(c * (rec + 1));
      put32(b, &q);
    }
  }
  return b;
}

}  // namespace

void run_flowlog(FlowlogFile which, std::string_view bytes, int col, int pump_row) {
  static const std::string kBudget = budget_file();
  const std::string budget = put_file("budget.cbc", which == FlowlogFile::Budget ? bytes : kBudget);
  const std::string measured = put_file("measured.txt", which == FlowlogFile::Measured ? bytes : kMeasured);
  const std::string dis = put_file("dis.txt", which == FlowlogFile::Dis ? bytes : kDis);
  const std::string k = put_file("k.txt", which == FlowlogFile::K ? bytes : kK);
  std::string answers = fresh_path("results.txt") + "\n" + std::to_string(col) + "\n" + std::to_string(pump_row) +
                        "\n" + budget + "\n" + measured + "\n" + fresh_path("sim.txt") + "\n" + dis +
                        "\n100\n1.0E10\n" + k + "\n" + fresh_path("trans.txt") + "\n";
  common::ScriptedConsole con(answers);
  flowlog::flowlog_main(con);
  for (const char* last_defence : {" INTERNAL ERROR: ", " NOT ENOUGH MEMORY. STOP."}) {
    if (con.out().find(last_defence) != std::string::npos) {
      std::fprintf(stderr, "flowlog ended on an exception:\n%s\n", con.out().c_str());
      std::abort();
    }
  }
}

}  // namespace fuzz
