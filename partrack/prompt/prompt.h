// The prompt engine: every question partrack asks. Callers show their prompt lines with
// show_prompt, then call one reader; answers come from the keyboard (recorded into the response
// file while recording) or, in batch mode, from the replayed response file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "partrack/prompt/dialogue.h"

namespace partrack {

// Length of `text` without trailing blanks (0 for an all-blank text).
int32_t chop(std::string_view text);
inline void chop(std::string_view text, int32_t& length) { length = chop(text); }
// `text` without trailing blanks.
inline std::string_view trimmed(std::string_view text) { return text.substr(0, static_cast<size_t>(chop(text))); }
// Letters a..z to A..Z in place.
void upcase(std::string& text);

// One prompt line: recorded as "* text" while recording; shown as " text" when switch 3 is 1.
void show_prompt(Dialogue& s, std::string_view text);
// " text" on the console unless silent (trailing blanks removed, at least one character).
void putscr(Dialogue& s, std::string_view text);
// `text` as one line of the response file while recording (trailing blanks removed, at least one
// character).
void putstr(Dialogue& s, std::string_view text);

// A text answer of up to `length` characters; any line is accepted, blank included. The answer is
// returned without trailing blanks. flag >= 0 records it; flag < 0 leaves that to the caller.
void getstr(Dialogue& s, std::string& answer, size_t length, int flag, std::string_view label);

// n integers / reals, the successive words of one or more lines. check > 0: range check of mode
// `check` (limi / limr) when n is 1; check >= 0 records the answer lines; check < 0 records nothing.
void geti(Dialogue& s, int n, int32_t* values, int check, int32_t low, int32_t high, std::string_view label);
void getr(Dialogue& s, int n, float* values, int check, float low, float high, std::string_view label);
// getr without a range check that records no answer line but hands back, in `typed_lines`, the
// keyboard lines that carried the values: the lines getr would record (empty when the answer
// was replayed). A caller that checks the answer itself reads it with recording paused (the
// answer marker is written while recording) and then records only the accepted answer, byte for
// byte as getr would have: the marker, then these lines.
void getr(Dialogue& s, int n, float* values, std::string_view label, std::vector<std::string>& typed_lines);

// One of two one-word choices (compared in upper case); `answer` receives the upper-cased answer.
// flag >= 0 records it; flag >= -1 writes the answer marker.
void getst2(Dialogue& s, std::string& answer, int flag, std::string_view label, std::string_view choice1,
            std::string_view choice2);

// A yes-or-no question: shows `prompt`, answer 1 for yes, 0 for no; records "y" or "n".
void yesno(Dialogue& s, std::string_view prompt, int32_t& answer, std::string_view label);

// Range check of one value. mode 1: value >= low; 2: value <= high; 3: both; other: always good.
// A refused value writes its message to the console and sets ierr to 1 (else 0).
void limi(common::Console& con, int mode, int32_t value, int32_t low, int32_t high, int32_t& ierr);
void limr(common::Console& con, int mode, float value, float low, float high, int32_t& ierr);

// The replay scanner, run before every answer in batch mode: reads the replay unit up to the next
// answer marker (at most `limit` lines), collecting the prompt lines before it into s.response.
// status = 1 when the marker asks for this question at the keyboard ("(?)" after prompt lines,
// which are then shown on the console), else 0; nprompt = number of prompt lines collected.
void strip(Dialogue& s, int32_t& status, int32_t& nprompt, int limit = 100);

}  // namespace partrack
