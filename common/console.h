// The one console of a program run: answers come from standard input, prompts and reports go to
// standard output, and the few error-stream lines to standard error. Tests drive a ScriptedConsole
// with prepared input and read back everything that was written.
#pragma once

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
  }
  void err_line(std::string_view text) {
    write_err(text);
    write_err("\n");
  }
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
