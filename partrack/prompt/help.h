// Help files and the start-up dialogue: kis decides where the answers of the run come from,
// cpfile copies a response file to the replay scratch file, gethlp prints the help of a label
// and ishelp shows whether there is any.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "partrack/prompt/dialogue.h"

namespace partrack {

// Sets the prompt switches for the run: opens the help files, looks at the first word of the
// command line (`command_word`, blank when there is none) and the response file, shows the
// banner, and starts recording or replay. `rsp_name` (in/out) is the response file name
// (ResponseFile::kNameLength characters at most).
void kis(Dialogue& s, std::string_view command_word, int32_t record_unit, int32_t replay_unit, int32_t help_unit,
         int32_t short_unit, int32_t listing_unit, std::string& rsp_name, std::string_view help_path,
         std::string_view short_path, std::span<const std::string> banner, std::string_view header);

// Copies the text file `name` (opened on `source_unit`) to a scratch file on `scratch_unit`, lines
// cut to 80 characters without trailing blanks, and rewinds the copy.
void cpfile(Dialogue& s, std::string_view name, int32_t source_unit, int32_t scratch_unit);

// Prints the help of `label` from the help file on `unit`: mode 1 first level, 2 second level,
// 0 none ("No help available.").
void gethlp(Dialogue& s, std::string_view label, int mode, int32_t unit);

// Shows " [ ? = Help ]" (mode 1) or " [ ?? = More Help ]" (mode 2) when `label` has text of that
// level in the file on `unit`.
void ishelp(Dialogue& s, std::string_view label, int32_t unit, int mode);

}  // namespace partrack
