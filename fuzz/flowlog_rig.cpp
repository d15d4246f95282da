// The small flowlog model of the fuzz targets (4 rows, 3 columns, 1 layer) and the run on it.
#include "fuzz/flowlog_rig.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/console.h"
#include "flowlog/flowlog.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

namespace {

// Writes a small set of flowlog input files to the scratch folder, one of them replaced by the
// caller's bytes, and runs the whole program on scripted answers. The text files are constants and
// flowlog_budget assembles the binary one record by record. All of them agree on 4 rows, 3 columns
// and 1 layer, so a change of size has to be made in each. After the run the outputs can be shown,
// and an exception caught only by the last defence aborts.
constexpr std::string_view kDis =
    "1 4 3 0 0 0\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "CONSTANT 2.5\n"
    "INTERNAL 1.0 (FREE) 0\n"
    "1.0 2.0\n3.0 4.0\n";
// Twelve values for the 12 cells, on lines of 3, 3 and 6, so reading has to go on across line
// ends.
constexpr std::string_view kK = "1 1 5\n1 1 7\n1 1 9 1 1 2\n";
// Depths above, inside and below the rows (the model top is at 100), with the flows measured there.
constexpr std::string_view kMeasured =
    "Depth   Flow\n"
    "Multiply: 2.0\n"
    "TIME 2\n"
    "98.0, 1.5\n"
    "101.25\t4\n"
    "102.5\n"
    "111\n";

// Copies the four bytes in the machine's own order, with no record marks around them.
void put32(std::string& b, const void* v) { b.append(static_cast<const char*>(v), 4); }
void i32(std::string& b, int32_t v) { put32(b, &v); }
void f32(std::string& b, float v) { put32(b, &v); }
// The text must fill exactly 16 bytes or all that follows would shift: IFACE gets 11 blanks.
void text16(std::string& b, std::string_view t) {
  std::string s(t.substr(0, 16));
  s.resize(16, ' ');
  b += s;
}

}  // namespace

std::string flowlog_budget(int layout, bool compact_records) {
  constexpr int32_t kNcol = 3, kNrow = 4, kCells = kNcol * kNrow;
  std::string b;
  auto header = [&](std::string_view text, int32_t nlay) {
    i32(b, 1);
    i32(b, 1);
    if (layout == 1) {
      f32(b, 1.0f);
      f32(b, 1.0f);
    }
    text16(b, text);
    i32(b, kNcol);
    i32(b, kNrow);
    i32(b, nlay);
  };
  auto compact = [&](std::string_view text, int32_t itype) {
    // The layer count of -1 sets a compact record apart; its type and three reals follow the
    // header.
    header(text, -1);
    i32(b, itype);
    f32(b, 1.0f);
    f32(b, 2.5f);
    f32(b, 10.0f);
  };
  // Each cell gets its index times the scale, so the scale tells the records apart: 2 gives 0, 2,
  // 4 up to 22.
  auto array = [&](float scale) {
    for (int32_t c = 0; c < kCells; ++c) f32(b, scale * static_cast<float>(c));
  };
  compact("   CONSTANT HEAD", 2);
  i32(b, 1);  // NLIST
  i32(b, 5);  // node
  f32(b, 1.0f);
  header("FLOW RIGHT FACE ", 1);
  array(1.0f);
  header("FLOW FRONT FACE ", 1);
  array(7.0f);
  header("FLOW RIGHT FACE ", 1);
  array(2.0f);
  if (compact_records) {
    compact("FLOW RIGHT FACE ", 0);
    array(3.0f);
    compact("FLOW RIGHT FACE ", 3);
    // Type 3 carries one integer per cell ahead of the reals.
    for (int32_t c = 0; c < kCells; ++c) i32(b, 1);
    array(99.0f);
    compact("FLOW RIGHT FACE ", 4);
    array(99.0f);
    compact("FLOW RIGHT FACE ", 5);
    // The 3 counts the flow itself and the two named extras, hence two names and three reals
    // behind the cell number 4.
    i32(b, 3);  // NVAL
    text16(b, "IFACE");
    text16(b, "OTHER");
    i32(b, 1);  // NLIST
    i32(b, 4);
    f32(b, 99.0f);
    f32(b, 0.0f);
    f32(b, 0.0f);
    compact("FLOW RIGHT FACE ", 1);
    array(0.5f);
  }
  return b;
}

const std::string_view kFlowlogDis = kDis;
const std::string_view kFlowlogK = kK;
const std::string_view kFlowlogMeasured = kMeasured;

void run_flowlog(FlowlogFile which, std::string_view bytes, int col, int pump_row) {
  if (chdir(scratch_dir().c_str()) != 0) std::abort();  // "OPEN/CLOSE" names are found there
  static const std::string kBudget = flowlog_budget(0, false);
  const std::string budget = put_file("budget.cbc", which == FlowlogFile::Budget ? bytes : kBudget);
  const std::string measured = put_file("measured.txt", which == FlowlogFile::Measured ? bytes : kMeasured);
  const std::string dis = put_file("dis.txt", which == FlowlogFile::Dis ? bytes : kDis);
  const std::string k = put_file("k.txt", which == FlowlogFile::K ? bytes : kK);
  const std::string results = fresh_path("results.txt"), sim = fresh_path("sim.txt"), trans = fresh_path("trans.txt");
  // The answers must keep the order of the questions; one too few or too many would shift all
  // later ones to the wrong question.
  const std::string answers = results + "\n" + std::to_string(col) + "\n" + std::to_string(pump_row) + "\n" + budget +
                              "\n" + measured + "\n" + sim + "\n" + dis + "\n100\n1.0E10\n" + k + "\n" + trans + "\n";
  FuzzConsole con(answers);
  flowlog::flowlog_main(con);
  // Shown before the check, since that may abort.
  show_run(con.out(), {results, sim, trans});
  con.check_last_defence("flowlog");
}

}  // namespace fuzz
