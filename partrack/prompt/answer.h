// Steps shared by the prompt readers: the replayed answer line, the answer marker, the keyboard
// line, help requests and the fatal stop with the reader's message and the help label.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "partrack/prompt/dialogue.h"

namespace partrack::answer {

inline constexpr size_t kLineLength = 80;

// The next answer line of the replay file (lines beginning "@" skipped, the comment from the
// first "@" after column 1 dropped, cut to `length`). False at end of file or on a read error.
bool replay_line(Dialogue& s, std::string& line, size_t length = kLineLength);

// One line from the keyboard, cut to `length`. False at end of input.
bool keyboard_line(Dialogue& s, std::string& line, size_t length = kLineLength);

// The answer marker, written before each keyboard answer while recording.
void write_marker(Dialogue& s, std::string_view label);

// "?", "??" and "???" (trailing blanks ignored): prints the help asked for and returns true.
bool help_request(Dialogue& s, std::string_view line, std::string_view label);

// Writes each message as a free-format console line, then the help label, and stops the run.
[[noreturn]] void fail(Dialogue& s, std::initializer_list<std::string_view> messages, std::string_view label);

}  // namespace partrack::answer
