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

// When the last open was refused by the unit table, writes its two message lines and returns true.
bool report_refusal(common::Io& io);

// Writes the prompt, reads a name (or takes `def`) and opens it on `unit` as the run's `use`
// ("BUDGET FILE"). An open that the unit table refuses (an output over a file the run reads, an
// input on a file it writes) is reported with both uses and the question is asked again; any
// other failure returns false. `name` is the name last answered.
bool open_named(common::Io& io, std::string_view prompt, std::string_view def, int unit, std::string_view use,
                common::OpenStatus status, common::Form form, std::string& name);

// The same, asking again (without a blank line) until the file opens. Returns the name that opened.
std::string open_asking_again(common::Io& io, std::string_view prompt, std::string_view def, int unit,
                              std::string_view use, common::OpenStatus status, common::Form form);

}  // namespace flowlog
