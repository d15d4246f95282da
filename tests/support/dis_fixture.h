// Fixture writers for tests: discretization files (and any text made of array control records)
// built from readable data, binary array files with their 44-byte header, and a small harness
// that runs reading routines in-process on files of a temporary directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/io.h"
#include "common/stop.h"
#include "common/units.h"
#include "tests/support/test_support.h"

namespace testsupport {

// Text of a discretization file, record by record, in the order the flow model writes them.
class DisFile {
 public:
  DisFile& comment(std::string_view text);  // "#" followed by the text
  DisFile& dims(int nlay, int nrow, int ncol, int nper, int itmuni = 4, int lenuni = 2);
  DisFile& flags(const std::vector<int>& laycbd);  // one line

  // Array control records (and their values when they follow in the same file).
  DisFile& constant(float value);
  DisFile& constant_int(int value);
  // INTERNAL cnstnt (FREE) iprn, then the values `per_line` to a line.
  DisFile& internal(const std::vector<float>& values, float cnstnt = 1.0f, int iprn = -1, int per_line = 10);
  DisFile& internal_ints(const std::vector<int>& values, int cnstnt = 1, int iprn = -1, int per_line = 10);
  // INTERNAL cnstnt fmt iprn, then the values in Fw.d fields, `per_line` to a line.
  DisFile& internal_fixed(const std::vector<float>& values, std::string_view fmt, int per_line, int w, int d,
                          float cnstnt = 1.0f, int iprn = -1);
  DisFile& external(int unit, float cnstnt, std::string_view fmt, int iprn = -1);
  // OPEN/CLOSE with the name quoted (so that it may hold blanks).
  DisFile& open_close(std::string_view name, float cnstnt, std::string_view fmt, int iprn = -1);
  // The fixed-column form: location I10, constant F10 (written with a point), format A20, print I10.
  DisFile& fixed(int locat, float cnstnt, std::string_view fmt, int iprn);
  // Free text lines for the values of a fixed-form or other record.
  DisFile& values(const std::vector<float>& values, int per_line = 10);
  DisFile& line(std::string_view raw);

  DisFile& period(float perlen, int nstp, float tsmult, std::string_view flag);

  const std::string& text() const { return text_; }
  void save(const fs::path& p) const { write_file(p, text_); }

 private:
  std::string text_;
};

// Shortest text that reads back as exactly this float.
std::string real_text(float v);

// A binary array as the flow model writes it: time step, stress period, time in period, total
// time, a 16-character text, ncol, nrow, layer, then the values.
ByteWriter binary_array(const std::vector<float>& values, int ncol, int nrow, int layer = 1,
                        std::string_view text = "            HEAD");
ByteWriter binary_int_array(const std::vector<int32_t>& values, int ncol, int nrow, int layer = 1,
                            std::string_view text = "          IBOUND");
// Appends one more binary array (header and values) to `w`.
void add_binary_array(ByteWriter& w, const std::vector<float>& values, int ncol, int nrow, int layer = 1,
                      std::string_view text = "            HEAD");

// Makes `dir` the working directory for the lifetime of the object (for files named relatively).
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingDirectory() { fs::current_path(old_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path old_;
};

// A whole discretization file of constant arrays: layers of thickness `thick` below `top`, all
// columns `delr` and rows `delc` wide, no confining beds, the given periods.
struct PeriodLine {
  float perlen;
  int nstp;
  float tsmult;
  const char* flag;
};
std::string simple_dis(int nlay, int nrow, int ncol, float delr, float delc, float top, float thick,
                       const std::vector<PeriodLine>& periods);

// Units, console and a temporary directory for running readers and writers in-process.
struct UnitHarness {
  TempDir dir;
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  common::Io io{con, units};

  // Writes `text` to dir/name and opens it on `unit` as an existing text file.
  void open_text(int unit, std::string_view name, std::string_view text);
  // Writes the bytes to dir/name and opens it as an existing binary stream.
  void open_bytes(int unit, std::string_view name, const ByteWriter& bytes);
  // Opens a new file dir/name on `unit`.
  void open_new(int unit, std::string_view name, common::Form form = common::Form::Text);
  // The lines (or bytes) of dir/name once every unit has been flushed.
  std::vector<std::string> lines(std::string_view name);
  std::string contents(std::string_view name);
  fs::path path(std::string_view name) const { return dir / name; }

  // Runs f; 0 when it returns, the stop's exit code when it stops the run.
  template <class F>
  int exit_code(F&& f) {
    try {
      f();
      return 0;
    } catch (const common::RunStopped& s) {
      return s.exit_code;
    }
  }
};

}  // namespace testsupport
