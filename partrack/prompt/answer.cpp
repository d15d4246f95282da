// The steps shared by the prompt readers: replayed and typed answer lines, the answer marker,
// help requests and the readers' fatal stop.
#include "partrack/prompt/answer.h"

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"

namespace partrack::answer {

// False means no replay unit is open or no further line could be read; `line` holds an answer only
// on true.
bool replay_line(Dialogue& s, std::string& line, size_t length) {
  common::UnitFile* f = s.io.units.find(s.prompt.replay_unit());
  if (!f) return false;
  for (;;) {
    // Response-file lines hold at most 80 significant characters.
    if (f->read_line(line, kLineLength) != common::IoStatus::Ok) return false;
    // Lines with "@" in column 1, such as those write_marker writes, are not answers.
    if (!line.empty() && line[0] == '@') continue;
    // Anything from a later "@" on is a remark: "12 @steps" leaves "12 " with its trailing blank.
    size_t at = line.find('@', 1);
    if (at != std::string::npos) line.resize(at);
    if (line.size() > length) line.resize(length);
    return true;
  }
}

bool keyboard_line(Dialogue& s, std::string& line, size_t length) {
  if (!s.io.con.read_line(line)) return false;
  // A long answer is cut to `length`, but a short one is not padded.
  if (line.size() > length) line.resize(length);
  return true;
}

void write_marker(Dialogue& s, std::string_view label) {
  if (!s.prompt.recording()) return;
  common::UnitFile* f = s.io.units.find(s.prompt.record_unit());
  if (!f) return;
  std::string_view l = trimmed(label);
  // The label is named only while a help unit is set; either form begins with "@", so a replay
  // passes over it.
  if (!l.empty() && s.prompt.help_unit() > 0) {
    std::string line = "@RESPONSE: HELP LABEL = ";
    line += l;
    f->write_line(line);
  } else {
    f->write_line("@RESPONSE:          ");
  }
}

bool help_request(Dialogue& s, std::string_view line, std::string_view label) {
  // Blanks around the question marks do not matter. True tells the caller that the line was a help
  // request and not an answer.
  std::string_view t = trimmed(line);
  if (t == "?") gethlp(s, label, 1, s.prompt.help_unit());
  else if (t == "??") gethlp(s, label, 2, s.prompt.help_unit());
  else if (t == "???") gethlp(s, label, 1, s.prompt.short_help_unit());
  else return false;
  return true;
}

// Writes each message on its own console line, then the label of the prompt, before stopping the
// run.
void fail(Dialogue& s, std::initializer_list<std::string_view> messages, std::string_view label) {
  std::string line;
  for (std::string_view m : messages) {
    line.clear();
    fortran::put_free(line, m);
    s.io.con.line(line);
  }
  line.clear();
  fortran::put_free(line, trimmed(label));
  s.io.con.line(line);
  common::stop(common::kExitError);
}

}  // namespace partrack::answer
