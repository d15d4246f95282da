// The one console of a program run: answers come from standard input, prompts and reports go to
// standard output, and the few error-stream lines to standard error. Tests drive a ScriptedConsole
// with prepared input and read back everything that was written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace common {

class Console {
 public:
  virtual ~Console() = default;
  // Reads one line without its line end (a trailing CR is dropped too). False at end of input or
  // on a read error; `line` is then empty. A line longer than kMaxLineBytes keeps its first
  // kMaxLineBytes characters.
  static constexpr size_t kMaxLineBytes = size_t{1} << 20;
  virtual bool read_line(std::string& line) = 0;
  virtual void write_out(std::string_view text) = 0;
  virtual void write_err(std::string_view text) = 0;
  virtual void flush() {}

  // One whole line on standard output / standard error.
  void line(std::string_view text) {
    write_out(text);
    write_out("\n");
    last_line_.assign(text);
    ++lines_;
  }
  void err_line(std::string_view text) {
    write_err(text);
    write_err("\n");
  }
  // Whole lines written to standard output so far, and the last of them: the end of a run can
  // tell whether its last message was shown or went into a file only.
  uint64_t lines_written() const { return lines_; }
  const std::string& last_line() const { return last_line_; }

  // A status line (the progress of a long computation): shown on standard error only when that
  // is a terminal, rewritten in place by the next status(), cut to the terminal's width so that
  // it never wraps, and cleared by clear_status() or by any other output first. It never reaches
  // a file or a pipe.
  virtual bool err_is_terminal() const { return false; }
  virtual int err_columns() const { return 80; }  // width of that terminal
  void status(std::string_view text);
  void clear_status();
  bool status_shown() const { return status_len_ > 0; }

 protected:
  // Implementations call this first in write_out and write_err: a status line shown is cleared
  // before other output.
  void end_status() {
    if (status_len_ > 0 && !in_status_) clear_status();
  }

 private:
  void put_status(std::string_view text);
  std::string last_line_;
  uint64_t lines_ = 0;
  size_t status_len_ = 0;  // characters of the status line shown
  bool in_status_ = false;
};

// The process console: standard input, output and error.
class StdConsole final : public Console {
 public:
  StdConsole();
  bool read_line(std::string& line) override;
  void write_out(std::string_view text) override;
  void write_err(std::string_view text) override;
  void flush() override;
  bool err_is_terminal() const override { return err_terminal_; }
  int err_columns() const override;

 private:
  bool err_terminal_ = false;
};

// A console for tests: input is a prepared text (lines separated by '\n'); output is collected.
class ScriptedConsole final : public Console {
 public:
  explicit ScriptedConsole(std::string input = {}) : input_(std::move(input)) {}
  bool read_line(std::string& line) override;
  void write_out(std::string_view text) override {
    end_status();
    out_.append(text);
  }
  void write_err(std::string_view text) override {
    end_status();
    err_.append(text);
  }
  // Whether standard error is to be taken for a terminal (status lines are then written to err()).
  void set_err_terminal(bool terminal, int columns = 80) {
    err_terminal_ = terminal;
    columns_ = columns;
  }
  bool err_is_terminal() const override { return err_terminal_; }
  int err_columns() const override { return columns_; }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // Number of input lines not yet read.
  bool input_left() const { return pos_ < input_.size(); }

 private:
  std::string input_;
  size_t pos_ = 0;
  std::string out_, err_;
  bool err_terminal_ = false;
  int columns_ = 80;
};

}  // namespace common
