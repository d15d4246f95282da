// The eight switches that every prompt routine reads: where answers come from, whether they are
// recorded, whether prompts are shown, the units involved, silence and the help files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace partrack {

struct PromptSwitches {
  // Switch n (1..8) is value[n-1]:
  // 1 answer source (1 keyboard, 0 replay), 2 recording, 3 prompt display, 4 recording unit (85),
  // 5 replay unit (86), 6 silent, 7 help-file unit (87 or -1), 8 short-help unit (89 or -1).
  std::array<int32_t, 8> value{1, 0, 1, 85, 86, 0, 87, 89};

  int32_t operator[](int n) const { return value[static_cast<size_t>(n - 1)]; }
  bool interactive() const { return value[0] == 1; }
  bool recording() const { return value[1] == 1; }
  bool silent() const { return value[5] == 1; }
};

// Switch n into `v` / `v` into switch n; a switch number outside 1..8 does nothing.
void gparam(const PromptSwitches& s, int n, int32_t& v);
void sparam(PromptSwitches& s, int n, int32_t v);

}  // namespace partrack
