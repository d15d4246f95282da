// getstr: a text answer; any line, blank included, is accepted.
#include "common/stop.h"
#include "partrack/prompt/answer.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

void getstr(Dialogue& s, std::string& answer, size_t length, int flag, std::string_view label) {
  static constexpr std::string_view kReadError = "ROUTINE (GETSTR) : ERROR READING RESPONSE FILE. STOP.";
  if (!s.prompt.interactive()) {
    int32_t status = 0, nprompt = 0;
    // Moves the replay file past the answer marker; status 1 sends the question to the keyboard
    // instead.
    strip(s, status, nprompt);
    if (status == 0) {
      if (!answer::replay_line(s, answer, length)) answer::fail(s, {kReadError}, label);
      answer.resize(static_cast<size_t>(chop(answer)));
      return;
    }
    if (s.prompt.recording())
      answer::fail(s, {" ROUTINE <GETSTR> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP"}, label);
  }
  answer::write_marker(s, label);
  for (int attempt = 0;; ++attempt) {
    if (attempt == 0) ishelp(s, label, s.prompt.help_unit(), 1);
    if (!answer::keyboard_line(s, answer, length)) answer::fail(s, {kReadError}, label);
    if (answer::help_request(s, answer, label)) continue;
    break;
  }
  answer.resize(static_cast<size_t>(chop(answer)));
  // A blank answer is recorded as a one-blank line, so a replay still finds a line for it.
  if (flag >= 0) putstr(s, answer);
}

}  // namespace partrack
