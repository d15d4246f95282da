// The help labels of partrack's questions. A label is the key of a question's text in the help
// files and is written into every recorded response file ("@RESPONSE: HELP LABEL = 4.2.1"), so
// the labels keep the texts that the shipped help files and the users' response files carry,
// numbers included, even where a name would read better.
#pragma once

#include <string_view>

namespace partrack {

// Replay a response file, or type the answers.
inline constexpr std::string_view kHelpLabelResponseFile = "kis";
// The name file.
inline constexpr std::string_view kHelpLabelNameFile = "4.2.1";
// A question without help text.
inline constexpr std::string_view kNoHelpLabel = "";

}  // namespace partrack
