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

 private:
  std::string last_line_;
  uint64_t lines_ = 0;
};

// The process console: standard input, output and error.
class StdConsole final : public Console {
 public:
  StdConsole();
  bool read_line(std::string& line) override;
  void write_out(std::string_view text) override;
  void write_err(std::string_view text) override;
  void flush() override;
};

// A console for tests: input is a prepared text (lines separated by '\n'); output is collected.
class ScriptedConsole final : public Console {
 public:
  explicit ScriptedConsole(std::string input = {}) : input_(std::move(input)) {}
  bool read_line(std::string& line) override;
  void write_out(std::string_view text) override { out_.append(text); }
  void write_err(std::string_view text) override { err_.append(text); }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // Number of input lines not yet read.
  bool input_left() const { return pos_ < input_.size(); }

 private:
  std::string input_;
  size_t pos_ = 0;
  std::string out_, err_;
};

}  // namespace common
