// What the fuzz targets share: a scratch folder of their own for the files a reader opens, the
// input written there as a file, the input cut into parts, and a run of the real routines the
// way a program runs them (the stop path unwinds to here: a clean stop is not a finding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/stop.h"

namespace fuzz {

// The input as text.
inline std::string_view as_text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A folder of this process, on a memory file system where there is one; removed at exit.
const std::string& scratch_dir();

// Writes `bytes` to the file `name` of the scratch folder (replacing it); returns its path.
std::string put_file(std::string_view name, std::string_view bytes);

// Path of the file `name` in the scratch folder, removed first if it is there.
std::string fresh_path(std::string_view name);

// True when a text may name a file that a read could block on or never finish ("/dev/", "/proc/",
// "/sys/"): such inputs are passed over.
bool names_special_files(std::string_view text);

// The parts of `in` between lines that hold exactly `mark` (at most `n` parts; the last takes
// the rest of the input). Missing parts are empty.
std::vector<std::string_view> split_parts(std::string_view in, std::string_view mark, size_t n);

// The console of a whole program run: answers from a script, output collected, and a note of the
// program's last line of defence: " INTERNAL ERROR: ..." or " NOT ENOUGH MEMORY. STOP." written
// while an exception is being handled (the text alone could be an echo of the input).
class FuzzConsole final : public common::Console {
 public:
  explicit FuzzConsole(std::string input) : in_(std::move(input)) {}
  bool read_line(std::string& line) override { return in_.read_line(line); }
  void write_out(std::string_view text) override;
  void write_err(std::string_view text) override { out_.append(text); }
  const std::string& out() const { return out_; }
  // Aborts (a finding) when the run ended in the last line of defence.
  void check_last_defence(const char* program) const;

 private:
  common::ScriptedConsole in_;
  std::string out_;
  bool last_defence_ = false;
};

// With the environment variable GWT_FUZZ_SHOW set (to look at what one input does), writes the
// console output of a run and the files named to standard error.
void show_run(std::string_view console_out, std::initializer_list<std::string_view> files = {});

// Runs `f`. A stop of the run (common::stop) is a clean end: the reader refused its input with a
// message. Every other exception leaves, so that libFuzzer reports it.
template <class F>
int run_reader(F&& f) {
  try {
    f();
  } catch (const common::RunStopped& s) {
    return s.exit_code;
  }
  return 0;
}

}  // namespace fuzz
