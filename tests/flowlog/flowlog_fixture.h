// Fixtures of the flowlog tests: budget files of both header layouts with full arrays and compact
// records of every type (little-endian, no record markers), and the small model they belong to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace flowlog_test {

struct Grid {
  int ncol, nrow, nlay;
  int cells() const { return ncol * nrow * nlay; }
};

class Budget {
 public:
  explicit Budget(int layout, Grid g) : layout_(layout), g_(g) {}

  // A full record (NLAY positive).
  Budget& full(const std::string& text, const std::vector<float>& values) {
    header(text, g_.nlay);
    w_.f32s(values);
    return *this;
  }
  // A compact record: the two headers; the caller adds the data of its type.
  Budget& compact(const std::string& text, int itype, float delt, float pertim, float totim) {
    header(text, -g_.nlay);
    w_.i32(itype).f32(delt).f32(pertim).f32(totim);
    return *this;
  }
  testsupport::ByteWriter& data() { return w_; }
  void save(const testsupport::fs::path& p) const { w_.save(p); }

 private:
  void header(const std::string& text, int nlay) {
    w_.i32(1).i32(1);
    if (layout_ == 1) w_.f32(1.0f).f32(1.0f);
    w_.text(text, 16).i32(g_.ncol).i32(g_.nrow).i32(nlay);
  }
  int layout_;
  Grid g_;
  testsupport::ByteWriter w_;
};

inline const Grid kGrid{3, 4, 2};  // NCOL, NROW, NLAY

// A full array whose column 2 of layer 1 holds q (rows 1..4); every other value is large, so that
// summing the wrong column or layer shows.
inline std::vector<float> array_with_column2(const std::vector<float>& q) {
  std::vector<float> v(static_cast<size_t>(kGrid.cells()), 5000.0f);
  for (int r = 0; r < kGrid.nrow; ++r)
    for (int c = 0; c < kGrid.ncol; ++c) v[static_cast<size_t>(r * kGrid.ncol + c)] = c == 1 ? q[r] : 1000.0f;
  return v;
}

// Three counted "FLOW RIGHT FACE" records (full, compact ITYPE 0, compact ITYPE 1) among records of
// other terms and "FLOW RIGHT FACE" records of ITYPE 2 to 5, which are read past.
inline Budget main_budget(int layout) {
  Budget b(layout, kGrid);
  const int nrc = kGrid.nrow * kGrid.ncol;
  b.compact("   CONSTANT HEAD", 2, 1.0f, 2.5f, 10.0f);
  b.data().i32(2).i32(5).f32(1.0f).i32(7).f32(2.0f);
  b.full("FLOW RIGHT FACE ", array_with_column2({1, 2, 3, 4}));
  b.full("FLOW FRONT FACE ", array_with_column2({7, 7, 7, 7}));
  b.compact("FLOW RIGHT FACE ", 2, 1.0f, 2.5f, 10.0f);
  b.data().i32(1).i32(2).f32(99.0f);
  b.compact("FLOW RIGHT FACE ", 0, 1.0f, 2.5f, 10.0f);
  b.data().f32s(array_with_column2({10, 20, 30, 40}));
  b.compact("FLOW RIGHT FACE ", 3, 1.0f, 2.5f, 10.0f);
  b.data().i32s(std::vector<int32_t>(static_cast<size_t>(nrc), 1)).f32s(std::vector<float>(static_cast<size_t>(nrc), 99.0f));
  b.compact("FLOW RIGHT FACE ", 4, 1.0f, 2.5f, 10.0f);
  b.data().f32s(std::vector<float>(static_cast<size_t>(nrc), 99.0f));
  b.compact("FLOW RIGHT FACE ", 5, 1.0f, 2.5f, 10.0f);
  b.data().i32(3).text("IFACE", 16).text("OTHER", 16).i32(2);
  b.data().i32(4).f32(99.0f).f32(0.0f).f32(0.0f).i32(6).f32(99.0f).f32(0.0f).f32(0.0f);
  b.compact("FLOW RIGHT FACE ", 1, 1.0f, 2.5f, 10.0f);
  b.data().f32s(array_with_column2({0.5f, 0.25f, 0.125f, 0.0625f}));
  b.compact("        RECHARGE", 3, 1.0f, 2.5f, 10.0f);
  b.data().i32s(std::vector<int32_t>(static_cast<size_t>(nrc), 1)).f32s(std::vector<float>(static_cast<size_t>(nrc), 99.0f));
  return b;
}

// The results-file line of each of the eight compact records above.
inline std::string compact_lines() {
  std::string s;
  for (int itype : {2, 2, 0, 3, 4, 5, 1, 3}) {
    s += "    " + std::to_string(itype);
    s += "   1.000000       2.500000       10.00000    \n";
  }
  return s;
}

inline void write_inputs(const testsupport::TempDir& d) {
  testsupport::write_file(d / "dis.txt",
             "1 4 3 0 0 0\n"
             "0 0 0 0 0 0 0 0 0 0 0 0 0\n"
             "CONSTANT 2.5\n"
             "INTERNAL 1.0 (FREE) 0\n"
             "1.0 2.0\n3.0 4.0\n");
  // K of row m is the m*3-th value; row 3 is at the maximum and is left out.
  testsupport::write_file(d / "k.txt", "1 1 5\n1 1 7\n1 1 9 1 1 2\n");
  testsupport::write_file(d / "measured.txt",
             "Depth(ft)   Flow(gpm)\n"
             "multiply 2.5\n"
             "time = 2\n"
             "100.5  3.3\n"
             "103\t9\n"
             "99\n"
             "108\n");
}

inline testsupport::RunResult run_flowlog(const testsupport::TempDir& d, const std::string& input) {
  return testsupport::run_program(testsupport::flowlog_exe(), {}, d.path(), input);
}

// Answers of a whole run on the files of write_inputs and a budget file "budget.cbc".
inline const char* kMainAnswers =
    "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nsim.txt\ndis.txt\n100\n9\nk.txt\ntrans.txt\n";

}  // namespace flowlog_test
