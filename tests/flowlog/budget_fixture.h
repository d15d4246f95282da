// Budget-file fixtures for the flowlog tests: headers of both layouts, full arrays and compact
// records of every type, written little-endian without record markers.
#pragma once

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

}  // namespace flowlog_test
