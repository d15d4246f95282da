// Test helpers: temporary directories, child processes, files.
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/little_endian.h"

namespace testsupport {

// Gives tests a scratch directory, a child-process runner, whole-file reading and writing, and a
// byte builder for binary fixtures. A TempDir owns its directory from construction to destruction,
// and run_program can use that directory as the child's working directory. The runner feeds input
// and collects both outputs in one poll loop, then reaps the child and fills in the RunResult.
// ByteWriter appends to one growing buffer in call order, so the sequence of calls is the file
// layout. File errors are thrown as exceptions, while a timed-out child is recorded as a test
// failure.
TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("gwt-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // False here covers a name that already exists, so an existing directory is not adopted; the
    // loop draws another random number instead.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
  if (std::getenv("GWT_KEEP_TEMP")) return;
  // The error_code overload reports a failed removal through ec, so no filesystem error is thrown
  // out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

RunResult run_program(const std::string& exe, const std::vector<std::string>& args, const fs::path& cwd,
                      std::string_view input, int timeout_s) {
  RunResult r;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child drops the original descriptors once they are duplicated. If it kept its own copy
    // of in_pipe[1], it would not see end of file on standard input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    // The directory changes before execv, so a relative exe is resolved against cwd. A failure of
    // either step shows up as exit code 127.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // The parent must give up the child's ends: while it held a write end of an output pipe, read
  // would not report end of file and the loop below would run to the deadline.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Writing to a child that has closed its input would otherwise kill the test process by signal;
  // now write returns an error. The setting stays in force for the whole process after this call.
  signal(SIGPIPE, SIG_IGN);
  // A blocking write of a large input could wait on a child that is itself waiting for its full
  // output pipe to be drained.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  if (input.empty()) {
    close(in_pipe[1]);
    // The value -1 marks the input pipe as closed for the poll set and for the final cleanup.
    in_pipe[1] = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool out_open = true, err_open = true;
  char buf[65536];
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    if (out_open) fds[n++] = {out_pipe[0], POLLIN, 0};
    if (err_open) fds[n++] = {err_pipe[0], POLLIN, 0};
    if (in_pipe[1] >= 0) fds[n++] = {in_pipe[1], POLLOUT, 0};
    // The remaining time is worked out anew on each pass, so steady output from the child does not
    // extend the limit.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << exe << " did not finish within " << timeout_s << " s";
      break;
    }
    if (poll(fds, n, left) < 0) continue;
    for (int k = 0; k < n; ++k) {
      if (!fds[k].revents) continue;
      if (fds[k].fd == in_pipe[1]) {
        ssize_t w = write(in_pipe[1], input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // Input is finished when all of it is written or when write fails, as it does once the
        // child has closed its end. Closing the pipe is what gives the child end of file.
        if (w < 0 || written == input.size()) {
          close(in_pipe[1]);
          in_pipe[1] = -1;
        }
        continue;
      }
      ssize_t got = read(fds[k].fd, buf, sizeof buf);
      if (got <= 0) {
        if (fds[k].fd == out_pipe[0]) out_open = false;
        else err_open = false;
      } else if (fds[k].fd == out_pipe[0]) {
        r.out.append(buf, static_cast<size_t>(got));
      } else {
        r.err.append(buf, static_cast<size_t>(got));
      }
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline by SIGKILL (9) gives 128 + 9 = 137, along with the output
  // collected until then.
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) r.exit_code = 128 + WTERMSIG(status);
  return r;
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const fs::path& p) {
  std::vector<std::string> lines;
  std::string text = read_file(p);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a line feed still counts, and a final line feed adds no empty entry:
    // "a\n\nb\n" gives "a", "" and "b".
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, pos, end - pos);
    pos = end + 1;
  }
  return lines;
}

void write_file(const fs::path& p, std::string_view text) {
  std::ofstream f(p, std::ios::binary);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  write_file(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ByteWriter& ByteWriter::i32(int32_t v) {
  unsigned char b[4];
  common::put_le_i32(b, v);
  b_.insert(b_.end(), b, b + 4);
  return *this;
}

ByteWriter& ByteWriter::f32(float v) {
  unsigned char b[4];
  common::put_le_f32(b, v);
  b_.insert(b_.end(), b, b + 4);
  return *this;
}

ByteWriter& ByteWriter::text(std::string_view s, size_t width) {
  // With width 16, a 4-character name gets 12 blanks and a 20-character name loses its last 4.
  for (size_t k = 0; k < width; ++k) b_.push_back(static_cast<uint8_t>(k < s.size() ? s[k] : ' '));
  return *this;
}

ByteWriter& ByteWriter::f32s(const std::vector<float>& v) {
  // Only the values are appended, with no count before them; a format that needs a count has to
  // write it first.
  for (float x : v) f32(x);
  return *this;
}

ByteWriter& ByteWriter::i32s(const std::vector<int32_t>& v) {
  for (int32_t x : v) i32(x);
  return *this;
}

fs::path flowcases_dir() {
  fs::path p = fs::path(GWT_SHARED_DIR) / "flowcases";
  std::error_code ec;
  return fs::is_directory(p, ec) ? fs::weakly_canonical(p) : fs::path();
}

}  // namespace testsupport
