// The help texts: the program's and one per verb.
#pragma once

#include <string_view>

namespace gwview {

// The help of `verb` ("" for the program's); empty for a verb that does not exist.
std::string_view help_text(std::string_view verb);

}  // namespace gwview
