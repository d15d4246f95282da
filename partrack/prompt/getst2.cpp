// getst2: one of two one-word choices; yesno: a yes-or-no question built on it.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/prompt/answer.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

// Reads one word that must equal one of two choices, from the replay file or the keyboard. An
// invalid replayed answer stops the run, while an invalid typed one brings a hint and another try.
// yesno adds the prompt, turns the word into 1 or 0 and records the answer in its own form.
void getst2(Dialogue& s, std::string& answer, int flag, std::string_view label, std::string_view choice1,
            std::string_view choice2) {
  static constexpr std::string_view kReadError = "ROUTINE (GETST2) : ERROR READING RESPONSE FILE. STOP.";
  const std::string_view c1 = trimmed(choice1), c2 = trimmed(choice2);
  // The answer is upper-cased but the choices are not, so callers must pass them in upper case.
  auto is_choice = [&](std::string_view a) { return a == c1 || a == c2; };
  if (!s.prompt.interactive()) {
    int32_t status = 0, nprompt = 0;
    strip(s, status, nprompt);
    if (status == 0) {
      if (!answer::replay_line(s, answer)) answer::fail(s, {kReadError}, label);
      upcase(answer);
      answer.resize(static_cast<size_t>(chop(answer)));
      if (!is_choice(answer)) answer::fail(s, {" ROUTINE (GETST2) : INVALID CHARACTER RESPONSE. STOP."}, label);
      return;
    }
    if (s.prompt.recording())
      answer::fail(s, {" ROUTINE <GETST2> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP"}, label);
  }
  // Flag 0 gives marker and answer, -1 the marker alone, and -2 neither.
  if (flag >= -1) answer::write_marker(s, label);
  std::string hint;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 0) ishelp(s, label, s.prompt.help_unit(), 1);
    if (!answer::keyboard_line(s, answer)) answer::fail(s, {kReadError}, label);
    upcase(answer);
    if (answer::help_request(s, answer, label)) continue;
    answer.resize(static_cast<size_t>(chop(answer)));
    if (is_choice(answer)) break;
    // Built at the first invalid answer and reused afterwards; for "Y" and "N" it reads " Enter Y
    // or N :".
    if (hint.empty()) {
      fortran::put_x(hint, 1);
      fortran::put_a(hint, "Enter", 5);
      fortran::put_x(hint, 1);
      fortran::put_a(hint, c1);
      fortran::put_x(hint, 1);
      fortran::put_a(hint, "or", 2);
      fortran::put_x(hint, 1);
      fortran::put_a(hint, c2);
      fortran::put_x(hint, 1);
      fortran::put_a(hint, ":", 1);
    }
    s.io.con.line(hint);
  }
  if (flag >= 0) putstr(s, answer);
}

void yesno(Dialogue& s, std::string_view prompt, int32_t& answer, std::string_view label) {
  show_prompt(s, prompt);
  std::string a;
  // Flag -1 leaves recording the answer to the lines below, which write it in lower case. A replay
  // accepts that form because getst2 upper-cases what it reads.
  getst2(s, a, -1, label, "Y", "N");
  if (a == "Y") {
    answer = 1;
    putstr(s, "y");
  } else if (a == "N") {
    answer = 0;
    putstr(s, "n");
  } else {
    std::string msg;
    fortran::put_free(msg, "ERROR READING YES/NO INPUT. STOP.");
    s.io.con.line(msg);
    common::stop(common::kExitError);
  }
}

}  // namespace partrack
