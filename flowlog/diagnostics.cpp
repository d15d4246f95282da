// Run-time diagnostics of flowlog: one line naming what failed, where, and why.
#include "flowlog/diagnostics.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "common/stop.h"

namespace flowlog {

namespace {

const char* kind_text(IoFailure kind) {
  switch (kind) {
    case IoFailure::Open:
      return "CANNOT OPEN FILE";
    case IoFailure::End:
      return "UNEXPECTED END OF FILE";
    case IoFailure::Read:
      return "READ ERROR";
  }
  // Reached only by a value outside the three enumerators; without it, such a value would run off
  // the end of the function.
  return "I/O ERROR";
}

}  // namespace

void io_failure(common::Io& io, IoFailure kind, int unit, std::string_view file, std::string_view context) {
  // Saved before anything else, because building the message may allocate and change errno.
  int err = errno;
  std::string msg = " ";
  msg += kind_text(kind);
  msg += " ON UNIT ";
  msg += std::to_string(unit);
  msg += " (";
  msg += file;
  msg += ")";
  if (!context.empty()) {
    msg += " ";
    msg += context;
  }
  // A zero errno adds nothing, since strerror(0) would describe success.
  if (kind == IoFailure::Open && err != 0) {
    msg += ": ";
    msg += std::strerror(err);
  }
  fail(io, msg);
}

void console_failure(common::Io& io, IoFailure kind, std::string_view answer) {
  std::string msg = " ";
  msg += kind == IoFailure::End ? "END OF CONSOLE INPUT" : "ERROR READING CONSOLE INPUT";
  msg += " (STANDARD INPUT) WHILE READING THE ANSWER TO \"";
  size_t first = answer.find_first_not_of(' ');
  size_t last = answer.find_last_not_of(' ');
  // A prompt that is empty or all blanks leaves the quotes empty; substr at npos would throw.
  if (first != std::string_view::npos) msg += answer.substr(first, last - first + 1);
  msg += "\"";
  fail(io, msg);
}

std::string shown_bytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (char ch : bytes) {
    // Where char is signed, bytes from 0x80 up are negative, and c >> 4 would index before kHex.
    // Byte 0xE9 gives digits 14 and 9, shown as \xE9.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) {
      s += ch;
    } else {
      s += "\\x";
      s += kHex[c >> 4];
      s += kHex[c & 15];
    }
  }
  return s;
}

void fail(common::Io& io, std::string_view message) {
  // Written first, because stop does not return.
  io.con.line(message);
  common::stop(common::kExitError);
}

}  // namespace flowlog
