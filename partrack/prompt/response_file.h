// The response file of a run: its name, and the replay scanner's view of the last answer marker
// (the prompt lines collected before it, "(?)" and the disabled choices). The file itself is on
// the recording unit (switch 4) while recording and its scratch copy on the replay unit (switch 5).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace partrack {

struct ResponseFile {
  // A response-file name is kept whole (the command-line word holds at most 80 characters): a
  // name cut shorter would open another file than the one the user named, or none.
  static constexpr size_t kNameLength = 80;
  static constexpr int kMaxDisabled = 20;
  std::string name = "vtrak.rsp";  // at most kNameLength characters
  // Filled by strip for the question in hand.
  std::string marker;                // the answer-marker line
  std::vector<std::string> prompts;  // prompt lines before it (without the "*"), reused between calls
  int32_t nprompt = 0;
  std::array<int32_t, kMaxDisabled> disabled{};  // choices refused at the keyboard after "(?) DISABLED"
  int32_t ndisabled = 0;
  std::string line;  // reading buffer
};

}  // namespace partrack
