// Helpers shared by the tests: temporary working directories, running the real programs,
// reading and writing files, and finding the recorded flow-model runs beside the repository.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

namespace fs = std::filesystem;

// A fresh directory under the system temporary folder, removed again when the object goes
// (kept when the environment variable GWT_KEEP_TEMP is set, to look at a failing run).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

struct RunResult {
  int exit_code = -1;  // the program's exit status; 128 + signal when it was killed by one
  std::string out;     // everything written to standard output
  std::string err;     // everything written to standard error
};

// Runs `exe` with `args` in `cwd`, feeding `input` on standard input (then end of file). A run
// that takes longer than `timeout_s` is killed (and reported as a failure of the test).
RunResult run_program(const std::string& exe, const std::vector<std::string>& args, const fs::path& cwd,
                      std::string_view input = {}, int timeout_s = 60);

std::string read_file(const fs::path& p);
std::vector<std::string> read_lines(const fs::path& p);  // without line ends
void write_file(const fs::path& p, std::string_view text);
void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes);

// Little-endian byte writer for binary fixtures (budget, head and array files).
class ByteWriter {
 public:
  ByteWriter& i32(int32_t v);
  ByteWriter& f32(float v);
  ByteWriter& text(std::string_view s, size_t width);  // blank-padded or cut to width
  ByteWriter& f32s(const std::vector<float>& v);
  ByteWriter& i32s(const std::vector<int32_t>& v);
  const std::vector<uint8_t>& bytes() const { return b_; }
  void save(const fs::path& p) const { write_bytes(p, b_); }

 private:
  std::vector<uint8_t> b_;
};

// The folder of recorded flow-model runs, or empty when it is not there.
fs::path flowcases_dir();

// Paths of the built programs and the source tree.
inline std::string partrack_exe() { return GWT_PARTRACK_EXE; }
inline std::string flowlog_exe() { return GWT_FLOWLOG_EXE; }
inline std::string wellsol_lib() { return GWT_WELLSOL_LIB; }
inline std::string gwview_exe() { return GWT_GWVIEW_EXE; }
inline fs::path source_dir() { return GWT_SOURCE_DIR; }
inline fs::path binary_dir() { return GWT_BINARY_DIR; }
inline std::string cmake_command() { return GWT_CMAKE_COMMAND; }
inline std::string gen_flow_model_exe() { return GWT_GEN_FLOW_MODEL_EXE; }
inline std::string project_version() { return GWT_PROJECT_VERSION; }

// True when `line` is the version line "<program> <version> (groundwater-analysis toolkit,
// commit <12 hex digits>[-modified])" or with "commit unknown", ended by a line feed.
inline bool is_version_line(const std::string& line, const std::string& program) {
  const std::string head = program + " " + project_version() + " (groundwater-analysis toolkit, commit ";
  if (line.compare(0, head.size(), head) != 0) return false;
  std::string rest = line.substr(head.size());
  if (rest == "unknown)\n") return true;
  if (rest.size() < 12 || rest.find_first_not_of("0123456789abcdef") < 12) return false;
  rest.erase(0, 12);
  return rest == ")\n" || rest == "-modified)\n";
}

}  // namespace testsupport

// Skips the test with a message when the recorded flow-model runs are not beside the repository.
#define GWT_REQUIRE_FLOWCASES()                                                                 \
  do {                                                                                          \
    if (::testsupport::flowcases_dir().empty())                                                 \
      GTEST_SKIP() << "flowcases folder not found beside the repository (" GWT_SHARED_DIR ")"; \
  } while (0)
