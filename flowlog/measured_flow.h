// The measured-flow file: its lines are upper-cased and scanned for a number, which is a flow
// factor (MULTIPLY line), the selected budget record (TIME line) or a measured depth.
#pragma once

#include <string>
#include <string_view>

#include "common/io.h"
#include "flowlog/run_state.h"

namespace flowlog {

inline constexpr size_t kParseWidth = 2048;  // work text of parse_reals

// Letters a to z to upper case, in place.
void upcase_text(std::string& text);

// Finds up to `count` numbers in `text` (at most 2048 characters are looked at): TAB, comma, colon
// and equals sign separate like blanks; each blank-delimited token is read as a real field as wide
// as the token with no implied decimals; tokens that are not numbers are skipped. Returns the
// count of numbers still missing (0 when all were found).
int parse_reals(std::string_view text, int count, float* values);

// Reads the measured-flow file on its unit to the end (or to the 999th depth) into F,
// TIME and the depths, then closes the unit.
void read_measured_flow(common::Io& io, FlowlogRun& run);

}  // namespace flowlog
