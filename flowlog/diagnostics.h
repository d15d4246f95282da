// Run-time diagnostics of flowlog: failed opens, read errors and premature ends of files, each
// naming the error, the unit and the file, and the limit messages; all of them end the run.
#pragma once

#include <string>
#include <string_view>

#include "common/io.h"

namespace flowlog {

enum class IoFailure { Open, End, Read };

// One console line "<error> ON UNIT <unit> (<file>) <context>", then the run stops with a
// non-zero exit. A failed open adds the system's reason.
[[noreturn]] void io_failure(common::Io& io, IoFailure kind, int unit, std::string_view file,
                             std::string_view context);

// The same for the console's standard input: `answer` is the prompt whose answer could not be read.
[[noreturn]] void console_failure(common::Io& io, IoFailure kind, std::string_view answer);

// Bytes of a file shown in a message: printable ASCII as it is, any other byte (line feed, NUL,
// BEL, ...) as \xNN, so that a damaged file cannot break or garble the message line.
std::string shown_bytes(std::string_view bytes);

// Writes the message line(s) and stops with a non-zero exit.
[[noreturn]] void fail(common::Io& io, std::string_view message);

}  // namespace flowlog
