// The progress line of a real run under a pseudo-terminal: the bundled example's forward run
// with its standard output and standard error on a terminal or in files. The line shows while
// standard error is a terminal and the run is not silent, leaves nothing on the screen once the
// run is over (the screen holds exactly what a run into a pipe prints), and never reaches a file
// or a pipe.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

struct TerminalRun {
  int exit_code = -1;
  std::string terminal;  // every byte the terminal received
  std::string out, err;  // the files that took standard output / standard error, when not the terminal
};

// Runs partrack on `rsp` in `dir` with its own terminal (80 columns) as standard input and as
// standard output and / or standard error; a stream not on the terminal goes to a file.
TerminalRun run_on_terminal(const fs::path& dir, const std::string& rsp, bool out_on_terminal, bool err_on_terminal) {
  TerminalRun r;
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return r;
  }
  const fs::path out_file = dir / "stdout.txt", err_file = dir / "stderr.txt";
  const std::string exe = testsupport::partrack_exe();
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(slave, 0);
    dup2(out_on_terminal ? slave : out, 1);
    dup2(err_on_terminal ? slave : err, 2);
    close(master);
    close(slave);
    close(out);
    close(err);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(exe.c_str(), exe.c_str(), rsp.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  // Everything the terminal gets, until the run has closed it (a read then fails with EIO).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  char buf[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      r.terminal.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  int status = 0;
  if (std::chrono::steady_clock::now() >= deadline) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  close(master);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!out_on_terminal) r.out = testsupport::read_file(out_file);
  if (!err_on_terminal) r.err = testsupport::read_file(err_file);
  return r;
}

// What a terminal shows after `bytes`: a carriage return goes back to the first column, a line
// feed down a line, other characters overwrite what is under the cursor. Lines without their
// trailing blanks, and without the blank lines at the end.
std::vector<std::string> screen(const std::string& bytes) {
  std::vector<std::string> lines(1);
  size_t row = 0, col = 0;
  for (char c : bytes) {
    if (c == '\r') {
      col = 0;
    } else if (c == '\n') {
      if (++row == lines.size()) lines.emplace_back();
    } else {
      std::string& l = lines[row];
      if (l.size() <= col) l.resize(col + 1, ' ');
      l[col++] = c;
    }
  }
  for (std::string& l : lines)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Text written into a pipe or a file as the same screen would show it (a line end there is a
// carriage return and a line feed on the terminal).
std::vector<std::string> screen_of_text(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return screen(bytes);
}

const std::string kProgress = "\r SEGMENT 1  TIME 0.0000E+00 TO 1.0000E+29  600 ACTIVE  ";

TEST(ProgressOnTerminal, ShownOnTheTerminalOnlyAndGoneAtTheEnd) {
  TempDir d;
  fs::copy(testsupport::source_dir() / "examples" / "basic", d.path(), fs::copy_options::recursive);
  // Into pipes: the console output to compare with, and no progress in either stream.
  const testsupport::RunResult piped = testsupport::run_program(testsupport::partrack_exe(), {"forward.rsp"}, d.path());
  ASSERT_EQ(piped.exit_code, 0) << piped.out << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out.find("SEGMENT"), std::string::npos);
  const std::vector<std::string> console = screen_of_text(piped.out);
  ASSERT_FALSE(console.empty());

  struct Case {
    const char* what;
    bool out_on_terminal, err_on_terminal;
  };
  for (const Case& c : {Case{"both on the terminal", true, true}, Case{"standard output into a file", false, true},
                        Case{"standard error into a file", true, false}}) {
    SCOPED_TRACE(c.what);
    const TerminalRun r = run_on_terminal(d.path(), "forward.rsp", c.out_on_terminal, c.err_on_terminal);
    ASSERT_EQ(r.exit_code, 0) << r.terminal;
    if (c.err_on_terminal) {
      EXPECT_NE(r.terminal.find(kProgress), std::string::npos) << r.terminal;
    } else {
      EXPECT_EQ(r.terminal.find("SEGMENT"), std::string::npos) << r.terminal;
      EXPECT_EQ(r.err, "");
    }
    if (c.out_on_terminal) {
      EXPECT_EQ(screen(r.terminal), console) << r.terminal;
    } else {
      EXPECT_EQ(r.out, piped.out);
      EXPECT_TRUE(screen(r.terminal).empty()) << r.terminal;
    }
  }
}

// A silent run shows no progress either.
TEST(ProgressOnTerminal, NotShownInASilentRun) {
  TempDir d;
  fs::copy(testsupport::source_dir() / "examples" / "basic", d.path(), fs::copy_options::recursive);
  std::string rsp = testsupport::read_file(d / "forward.rsp");
  const size_t end = rsp.find(" BATCH]");
  ASSERT_NE(end, std::string::npos);
  rsp.replace(end, 7, " BATCH SILENT]");
  testsupport::write_file(d / "silent.rsp", rsp);
  const TerminalRun r = run_on_terminal(d.path(), "silent.rsp", true, true);
  ASSERT_EQ(r.exit_code, 0) << r.terminal;
  EXPECT_EQ(r.terminal.find("SEGMENT"), std::string::npos) << r.terminal;
  EXPECT_TRUE(fs::exists(d / "forward.end"));
}

}  // namespace
