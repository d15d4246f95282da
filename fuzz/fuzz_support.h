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

// The parts of `in` between lines that hold exactly `mark` (at most `n` parts; the last takes
// the rest of the input). Missing parts are empty.
std::vector<std::string_view> split_parts(std::string_view in, std::string_view mark, size_t n);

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
