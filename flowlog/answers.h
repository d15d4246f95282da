// The console dialogue of flowlog: prompts, name answers with their defaults, free-format number
// answers, and opening a file under a typed name (asking again where the open may be retried).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/io.h"
#include "common/units.h"

namespace flowlog {

// An empty line on the console.
void blank_line(common::Io& io);

// Reads a name answer: one line, of which at most 80 characters count. When its first character
// is a blank (an empty answer included) the default is returned. Trailing blanks are dropped.
// The end of console input stops the run; `answer` names what was asked in that message.
std::string read_name(common::Io& io, std::string_view def, std::string_view answer);

// Free-format answers (values separated by blanks or commas, over as many lines as needed).
int32_t read_int_answer(common::Io& io, std::string_view answer);
float read_real_answer(common::Io& io, std::string_view answer);

// Writes the prompt and reads a name until the file opens on `unit`; each retry writes the prompt
// again (without a blank line). Returns the name that opened.
std::string open_asking_again(common::Io& io, std::string_view prompt, std::string_view def, int unit,
                              common::OpenStatus status, common::Form form);

}  // namespace flowlog
