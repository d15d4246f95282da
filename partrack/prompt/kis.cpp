// kis: the start-up dialogue that decides where the answers of a run come from (typed and
// recorded, or replayed from a response file), whether the console is silent, and which help
// files are open.
#include <cerrno>
#include <cstring>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/opnfil.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/help_labels.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

void free_line(Dialogue& s, std::string_view text) {
  std::string line;
  fortran::put_free(line, text);
  s.io.con.line(line);
}

// The message keeps its text and its place on standard output (scripts look for it); the file
// and the system's reason follow on standard error.
[[noreturn]] void open_failed(Dialogue& s, std::string_view name) {
  const int err = errno;
  free_line(s, "ERROR OPENING RESPONSE FILE. STOP.");
  std::string line = " RESPONSE FILE: ";
  line += name;
  if (err != 0) {
    line += " (";
    line += std::strerror(err);
    line += ")";
  }
  s.io.con.err_line(line);
  common::stop(common::kExitError);
}

// The first line of the response file `name` (opened on `unit` and closed again), upper-cased;
// empty when the file is empty or cannot be read. Returns false when it cannot be opened.
bool first_line(Dialogue& s, int32_t unit, std::string_view name, std::string& line) {
  line.clear();
  if (!s.io.units.open(unit, name, common::OpenStatus::Old, common::Form::Text)) return false;
  if (s.io.units.at(unit).read_line(line, 80) != common::IoStatus::Ok) line.clear();
  // Only looked at: a default response file without "BATCH" may be recorded over.
  s.io.units.close_unread(unit);
  upcase(line);
  return true;
}

}  // namespace

void kis(Dialogue& s, std::string_view command_word, int32_t record_unit, int32_t replay_unit, int32_t help_unit,
         int32_t short_unit, int32_t listing_unit, std::string& rsp_name, std::string_view help_path,
         std::string_view short_path, std::span<const std::string> banner, std::string_view header) {
  using S = PromptSwitches;
  PromptSwitches& sw = s.prompt;
  sparam(sw, S::kAnswerSource, 1);
  sparam(sw, S::kRecording, 0);
  sparam(sw, S::kShowPrompts, 1);
  sparam(sw, S::kRecordUnit, record_unit);
  sparam(sw, S::kReplayUnit, replay_unit);
  sparam(sw, S::kSilent, 0);
  sparam(sw, S::kHelpUnit, help_unit);
  sparam(sw, S::kShortHelpUnit, help_unit > 0 ? short_unit : -1);

  if (help_unit > 0) {
    if (!s.io.units.open(help_unit, trimmed(help_path), common::OpenStatus::Old, common::Form::Text))
      sparam(sw, S::kHelpUnit, -1);
    if (!s.io.units.open(short_unit, trimmed(short_path), common::OpenStatus::Old, common::Form::Text))
      sparam(sw, S::kShortHelpUnit, -1);
  }

  std::string word(command_word);
  if (word.size() > 132) word.resize(132);
  std::string line;
  if (word.empty()) {
    switch (common::UnitTable::probe(trimmed(rsp_name))) {
      case common::UnitTable::Existence::Unknown: {
        std::string msg = " THERE MAY BE A PROBLEM WITH FILE ";
        msg += trimmed(rsp_name);
        s.io.con.line(msg);
        s.io.con.line(" DELETE THIS FILE AND TRY AGAIN.");
        common::stop(common::kExitError);
      }
      case common::UnitTable::Existence::Yes:
        if (!first_line(s, record_unit, trimmed(rsp_name), line)) open_failed(s, trimmed(rsp_name));
        if (!line.empty() && line[0] == '@' && line.find("BATCH") != std::string::npos) {
          sparam(sw, S::kAnswerSource, 0);
          if (line.find("SILENT") != std::string::npos) sparam(sw, S::kSilent, 1);
        }
        break;
      case common::UnitTable::Existence::No:
        break;
    }
  } else if (word != "i" && word != "I") {
    rsp_name = word.substr(0, ResponseFile::kNameLength);
    if (!first_line(s, record_unit, rsp_name, line)) open_failed(s, rsp_name);
    // A file named on the command line is replayed, with or without the "@" header line: it is
    // what the user asked to replay, and recording over it would destroy it.
    sparam(sw, S::kAnswerSource, 0);
    if (!line.empty() && line[0] == '@' && line.find("SILENT") != std::string::npos) sparam(sw, S::kSilent, 1);
  }

  if (!sw.silent() && banner.size() == 1 && chop(banner[0]) > 0) {
    std::string b = " ";
    b += trimmed(banner[0]);
    s.io.con.line(b);
  }

  if (!sw.interactive()) {
    sparam(sw, S::kAnswerSource, 0);
    sparam(sw, S::kRecording, 0);
    sparam(sw, S::kShowPrompts, 0);
    cpfile(s, rsp_name, record_unit, replay_unit);
    return;
  }

  std::string answer;
  if (word.empty()) {
    show_prompt(s, "TO READ INPUT FROM AN EXISTING RESPONSE FILE, ENTER FILE NAME:");
    show_prompt(s, "( <CR> = ENTER DATA INTERACTIVELY )");
    getstr(s, answer, 132, 0, kHelpLabelResponseFile);
  }
  if (chop(answer) > 0) {
    sparam(sw, S::kAnswerSource, 0);
    sparam(sw, S::kRecording, 0);
    sparam(sw, S::kShowPrompts, 0);
    cpfile(s, answer, record_unit, replay_unit);
    return;
  }
  sparam(sw, S::kRecording, 1);
  int32_t unit = record_unit;
  std::string name = rsp_name;
  opnfil(s.io, unit, name, kOpenOldOrNew, listing_unit, 0);
  std::string first = "@[";
  std::string_view h = trimmed(header);
  first += h.empty() ? std::string_view(" ") : h;
  first += "]";
  s.io.units.at(unit).write_line(first);
}

}  // namespace partrack
