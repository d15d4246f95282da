// In-process rig for the flow-data readers: a scripted console, a unit table, a temporary folder
// with a listing file on unit 97, budget-file bytes written by the test, and the check that a
// call stops the run with a given listing line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/console.h"
#include "common/io.h"
#include "common/stop.h"
#include "tests/support/test_support.h"

namespace testsupport {

// Budget-file bytes: full-form and compact-form term headers and their data.
class BudgetBytes {
 public:
  BudgetBytes& full(int32_t kstp, int32_t kper, std::string_view name, int32_t nc, int32_t nr, int32_t nl,
                    const std::vector<float>& v) {
    w_.i32(kstp).i32(kper).text(name, 16).i32(nc).i32(nr).i32(nl).f32s(v);
    return *this;
  }
  // Compact header with method `method`; the caller appends what the method needs.
  BudgetBytes& compact(int32_t kstp, int32_t kper, std::string_view name, int32_t nc, int32_t nr, int32_t nl,
                       int32_t method) {
    w_.i32(kstp).i32(kper).text(name, 16).i32(nc).i32(nr).i32(-nl).i32(method).f32(1.0f).f32(1.0f).f32(1.0f);
    return *this;
  }
  // A method-5 list: names of the auxiliary values, then (node, values...) entries.
  BudgetBytes& list5(const std::vector<std::string>& aux, const std::vector<std::vector<float>>& entries,
                     const std::vector<int32_t>& nodes) {
    w_.i32(static_cast<int32_t>(aux.size()) + 1);
    for (const std::string& a : aux) w_.text(a, 16);
    w_.i32(static_cast<int32_t>(nodes.size()));
    for (size_t n = 0; n < nodes.size(); ++n) w_.i32(nodes[n]).f32s(entries[n]);
    return *this;
  }
  BudgetBytes& i32(int32_t v) {
    w_.i32(v);
    return *this;
  }
  BudgetBytes& f32(float v) {
    w_.f32(v);
    return *this;
  }
  BudgetBytes& i32s(const std::vector<int32_t>& v) {
    w_.i32s(v);
    return *this;
  }
  BudgetBytes& f32s(const std::vector<float>& v) {
    w_.f32s(v);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return w_.bytes(); }

 private:
  ByteWriter w_;
};

struct FlowRig {
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  common::Io io{con, units};
  TempDir tmp;

  explicit FlowRig(std::string input = {}) : con(std::move(input)) {
    EXPECT_TRUE(units.open(97, (tmp / "summary.pth").string(), common::OpenStatus::New, common::Form::Text));
  }
  // Writes `bytes` to `name` in the folder and opens it as a stream on `unit`.
  void open_bytes(int unit, const std::string& name, const std::vector<uint8_t>& bytes) {
    write_bytes(tmp / name, bytes);
    EXPECT_TRUE(units.open(unit, (tmp / name).string(), common::OpenStatus::Old, common::Form::Stream));
  }
  void open_text(int unit, const std::string& name, std::string_view text) {
    write_file(tmp / name, text);
    EXPECT_TRUE(units.open(unit, (tmp / name).string(), common::OpenStatus::Old, common::Form::Text));
  }
  std::string listing() {
    units.flush_all();
    return read_file(tmp / "summary.pth");
  }
  std::vector<std::string> listing_lines() {
    units.flush_all();
    return read_lines(tmp / "summary.pth");
  }
  bool has_line(const std::string& line) {
    for (const std::string& l : listing_lines())
      if (l == line) return true;
    return false;
  }
  // Runs `fn`, which must stop the run; every line of `lines` must then be in the listing file.
  void expect_stop(const std::function<void()>& fn, const std::vector<std::string>& lines) {
    bool stopped = false;
    try {
      fn();
    } catch (const common::RunStopped& s) {
      stopped = true;
      EXPECT_NE(s.exit_code, 0);
    }
    EXPECT_TRUE(stopped) << "the run did not stop";
    const std::string text = listing() + con.out();
    for (const std::string& l : lines) EXPECT_NE(text.find(l + "\n"), std::string::npos) << "missing line: [" << l << "]\n" << text;
  }
};

}  // namespace testsupport
