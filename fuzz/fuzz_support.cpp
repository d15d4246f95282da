// The scratch folder and the input helpers of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace fuzz {

namespace {

// Gives the fuzz targets one scratch folder per process, made on first use, and helpers that write
// or clear files in it. Trouble with the folder or a file written there aborts at once, so a run
// does not go on with incomplete input. FuzzConsole collects what a program prints and notes a
// last-defence message while it is being written, for the check after the run. The remaining
// helpers show a run on request, screen inputs for system paths and cut an input into parts.
std::string make_scratch() {
  std::string base = "/dev/shm";
  if (access(base.c_str(), W_OK) != 0) {
    const char* t = std::getenv("TMPDIR");
    base = t && *t ? t : "/tmp";
  }
  std::string tmpl = base + "/gwt-fuzz-XXXXXX";
  // mkdtemp overwrites the six X in place, so tmpl then holds the real folder name.
  if (!mkdtemp(tmpl.data())) {
    std::perror("fuzz: cannot create a scratch folder");
    std::abort();
  }
  return tmpl;
}

}  // namespace

const std::string& scratch_dir() {
  // Kept for the whole process (never destroyed), so that the exit handler can still remove it.
  static const std::string* dir = [] {
    const std::string* d = new std::string(make_scratch());
    // Runs at a normal exit only: after std::abort the folder stays, with the files of the failing
    // run.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return d;
  }();
  return *dir;
}

std::string fresh_path(std::string_view name) {
  std::string path = scratch_dir() + "/" + std::string(name);
  std::remove(path.c_str());
  return path;
}

std::string put_file(std::string_view name, std::string_view bytes) {
  std::string path = scratch_dir() + "/" + std::string(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Empty input skips fwrite, as its data pointer may be null, and still leaves an empty file.
  if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())) {
    std::perror("fuzz: cannot write a scratch file");
    std::abort();
  }
  std::fclose(f);
  return path;
}

void FuzzConsole::write_out(std::string_view text) {
  // current_exception is set only while a handler is running, so the same text printed outside a
  // catch does not count.
  if (std::current_exception() &&
      (text.starts_with(" INTERNAL ERROR: ") || text == " NOT ENOUGH MEMORY. STOP."))
    last_defence_ = true;
  out_.append(text);
}

void FuzzConsole::check_last_defence(const char* program) const {
  if (!last_defence_) return;
  std::fprintf(stderr, "%s ended on an exception:\n%s\n", program, out_.c_str());
  std::abort();
}

void show_run(std::string_view console_out, std::initializer_list<std::string_view> files) {
  static const bool on = std::getenv("GWT_FUZZ_SHOW") != nullptr;
  if (!on) return;
  std::fprintf(stderr, "---- console\n%.*s", static_cast<int>(console_out.size()), console_out.data());
  for (std::string_view name : files) {
    const std::string path(name);
    std::fprintf(stderr, "---- %s\n", path.c_str());
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char b[4096];
      size_t n;
      while ((n = std::fread(b, 1, sizeof b, f)) > 0) std::fwrite(b, 1, n, stderr);
      std::fclose(f);
    }
  }
}

// A plain substring search: a match anywhere in the text counts, whether or not it is part of a
// file name.
bool names_special_files(std::string_view text) {
  for (std::string_view p : {"/dev/", "/proc/", "/sys/"})
    if (text.find(p) != std::string_view::npos) return true;
  return false;
}

std::vector<std::string_view> split_parts(std::string_view in, std::string_view mark, size_t n) {
  std::vector<std::string_view> parts;
  size_t start = 0, pos = 0;
  // Stops after n - 1 marks, so later mark lines stay in the last part. With the mark -- and n =
  // 2, the lines a, --, b give the part a with its line end, then b.
  while (parts.size() + 1 < n && pos <= in.size()) {
    size_t eol = in.find('\n', pos);
    size_t end = eol == std::string_view::npos ? in.size() : eol;
    if (in.substr(pos, end - pos) == mark) {
      parts.push_back(in.substr(start, pos - start));
      start = eol == std::string_view::npos ? in.size() : eol + 1;
    }
    if (eol == std::string_view::npos) break;
    pos = eol + 1;
  }
  parts.push_back(in.substr(start));
  // Parts whose mark did not occur become empty views. All parts point into the input, which must
  // outlive them.
  parts.resize(n);
  return parts;
}

}  // namespace fuzz
