// gparam / sparam: reading and setting one of the eight prompt switches.
#include "partrack/prompt/prompt_switches.h"

namespace partrack {

void gparam(const PromptSwitches& s, int n, int32_t& v) {
  if (n >= 1 && n <= 8) v = s.value[static_cast<size_t>(n - 1)];
}

void sparam(PromptSwitches& s, int n, int32_t v) {
  if (n >= 1 && n <= 8) s.value[static_cast<size_t>(n - 1)] = v;
}

}  // namespace partrack
