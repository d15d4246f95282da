// chop and upcase: the two text routines used everywhere in partrack.
#include "partrack/prompt/prompt.h"

namespace partrack {

int32_t chop(std::string_view text) {
  size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? 0 : static_cast<int32_t>(n + 1);
}

void upcase(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace partrack
