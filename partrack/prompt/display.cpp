// show_prompt, putscr, putstr: prompt lines to the console and the response file.
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

// A trimmed text of at least one character (a blank text is one blank).
std::string_view at_least_one(std::string_view text) {
  std::string_view t = trimmed(text);
  return t.empty() ? std::string_view(" ") : t;
}

void record_line(Dialogue& s, std::string_view line) {
  if (!s.prompt.recording()) return;
  if (common::UnitFile* f = s.io.units.find(s.prompt.record_unit())) f->write_line(line);
}

}  // namespace

void show_prompt(Dialogue& s, std::string_view text) {
  std::string_view t = trimmed(text);
  if (s.prompt.recording()) {
    std::string line = "* ";
    line += t;
    record_line(s, line);
  }
  if (s.prompt.show_prompts()) {
    std::string line = " ";
    line += t;
    s.io.con.line(line);
  }
}

void putscr(Dialogue& s, std::string_view text) {
  if (s.prompt.silent()) return;
  std::string line = " ";
  line += at_least_one(text);
  s.io.con.line(line);
}

void putstr(Dialogue& s, std::string_view text) { record_line(s, at_least_one(text)); }

}  // namespace partrack
