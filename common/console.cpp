// Console implementations: the process's standard streams, and a scripted one for tests.
#include "common/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace common {

namespace {
void drop_line_end(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}
}  // namespace

void Console::status(std::string_view text) {
  if (!err_is_terminal()) return;
  const size_t width = static_cast<size_t>(std::max(err_columns(), 2) - 1);
  put_status(text.substr(0, width));
}

void Console::clear_status() {
  if (status_len_ > 0) put_status({});
}

// The line rewritten from its first column, blanks over what is left of the one before; the
// cursor stays at the end of the text (at the first column once cleared).
void Console::put_status(std::string_view text) {
  std::string s = "\r";
  s.append(text);
  if (status_len_ > text.size()) s.append(status_len_ - text.size(), ' ');
  if (text.empty()) s.push_back('\r');
  status_len_ = text.size();
  in_status_ = true;
  write_err(s);
  in_status_ = false;
  flush();
}

StdConsole::StdConsole() : err_terminal_(isatty(STDERR_FILENO) == 1) {}

int StdConsole::err_columns() const {
  winsize ws{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

bool StdConsole::read_line(std::string& line) {
  line.clear();
  // Prompts must be visible before the program waits for an answer.
  std::fflush(stdout);
  int c;
  bool any = false;
  // An endless input without line ends (standard input from a device) ends as an input error.
  size_t skipped = 0;
  while ((c = std::getc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineBytes) {
      line.push_back(static_cast<char>(c));
    } else if (++skipped > 16 * kMaxLineBytes) {
      line.clear();
      return false;
    }
  }
  if (!any) return false;
  drop_line_end(line);
  return true;
}

void StdConsole::write_out(std::string_view text) {
  end_status();
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void StdConsole::write_err(std::string_view text) {
  end_status();
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void StdConsole::flush() {
  std::fflush(stdout);
  std::fflush(stderr);
}

bool ScriptedConsole::read_line(std::string& line) {
  line.clear();
  if (pos_ >= input_.size()) return false;
  size_t end = input_.find('\n', pos_);
  if (end == std::string::npos) end = input_.size();
  line.assign(input_, pos_, std::min(end - pos_, kMaxLineBytes));
  pos_ = end < input_.size() ? end + 1 : end;
  drop_line_end(line);
  return true;
}

}  // namespace common
