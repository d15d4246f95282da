// What the questions that check their own answers share: recording paused while an answer is
// read, so that a refused one never reaches the response file (replayed, it would stop the run
// that the typed one went on with), and the two ways a refused answer ends: asked again at the
// keyboard, a stop when replayed.
#pragma once

#include <cstdint>
#include <string_view>

#include "partrack/prompt/prompt_switches.h"
#include "partrack/rundef/session.h"

namespace partrack {

// Recording switched off for the lifetime of the object and then set back as it was.
class PausedRecording {
 public:
  explicit PausedRecording(PromptSwitches& p) : p_(p) {
    gparam(p_, PromptSwitches::kRecording, was_);
    sparam(p_, PromptSwitches::kRecording, 0);
  }
  ~PausedRecording() { sparam(p_, PromptSwitches::kRecording, was_); }
  PausedRecording(const PausedRecording&) = delete;
  PausedRecording& operator=(const PausedRecording&) = delete;

 private:
  PromptSwitches& p_;
  int32_t was_ = 0;
};

// A typed answer refused: `message` (a whole console line) on the console, then the question's
// last prompt line again when prompts are shown, so that the user sees what is asked once more.
void refuse_typed_answer(Session& s, std::string_view message, std::string_view prompt);

// A replayed answer refused: `message` followed by " STOP." on the console and in the listing
// file (when it is open), then the run stops with the error exit.
[[noreturn]] void stop_replayed_answer(Session& s, std::string_view message);

}  // namespace partrack
