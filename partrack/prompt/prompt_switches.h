// The eight switches that every prompt routine reads: where answers come from, whether they are
// recorded, whether prompts are shown, the units involved, silence and the help files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace partrack {

struct PromptSwitches {
  // Switch numbers, as gparam and sparam take them; switch n is value[n-1].
  static constexpr int kAnswerSource = 1;   // 1 keyboard, 0 replayed response file
  static constexpr int kRecording = 2;      // 1 while answers are recorded
  static constexpr int kShowPrompts = 3;    // 1 prompt lines are shown on the console
  static constexpr int kRecordUnit = 4;     // unit of the response file being recorded (85)
  static constexpr int kReplayUnit = 5;     // unit of the scratch copy being replayed (86)
  static constexpr int kSilent = 6;         // 1 when the console is silent
  static constexpr int kHelpUnit = 7;       // help-file unit (87, or -1 without a help file)
  static constexpr int kShortHelpUnit = 8;  // short-help unit (89, or -1)
  std::array<int32_t, 8> value{1, 0, 1, 85, 86, 0, 87, 89};

  bool interactive() const { return at(kAnswerSource) == 1; }
  bool recording() const { return at(kRecording) == 1; }
  bool show_prompts() const { return at(kShowPrompts) == 1; }
  int32_t record_unit() const { return at(kRecordUnit); }
  int32_t replay_unit() const { return at(kReplayUnit); }
  bool silent() const { return at(kSilent) == 1; }
  int32_t help_unit() const { return at(kHelpUnit); }
  int32_t short_help_unit() const { return at(kShortHelpUnit); }

 private:
  int32_t at(int n) const { return value[static_cast<size_t>(n - 1)]; }
};

// Switch n into `v` / `v` into switch n; a switch number outside 1..8 does nothing.
void gparam(const PromptSwitches& s, int n, int32_t& v);
void sparam(PromptSwitches& s, int n, int32_t v);

}  // namespace partrack
