// The error lines of gwview and the stop that follows them.
#include "gwview/fail.h"

#include "common/stop.h"
#include "gwview/gwview.h"

namespace gwview {

namespace {

// Prints an error on the error stream, prefixed with the program name, and ends the run through
// common::stop. Both fail overloads share this template, which asks only for a range whose
// elements convert to string_view. usage_error prints its own two lines and stops with a different
// exit status.
template <class Lines>
[[noreturn]] void fail_with(common::Io& io, std::string_view message, const Lines& detail) {
  io.con.err_line(std::string("gwview: ") + std::string(message));
  for (std::string_view d : detail) io.con.err_line(std::string("  ") + std::string(d));
  common::stop(common::kExitError);
}

}  // namespace

void fail(common::Io& io, std::string_view message, std::initializer_list<std::string_view> detail) {
  fail_with(io, message, detail);
}

void fail(common::Io& io, std::string_view message, const std::vector<std::string>& detail) {
  fail_with(io, message, detail);
}

void usage_error(common::Io& io, std::string_view message, std::string_view verb) {
  io.con.err_line(std::string("gwview: ") + std::string(message));
  std::string hint = "Try 'gwview ";
  // With no verb the hint reads "Try 'gwview --help'."; otherwise the verb stands before the
  // option.
  if (!verb.empty()) hint += std::string(verb) + " ";
  hint += "--help'.";
  io.con.err_line(hint);
  common::stop(kExitUsage);
}

}  // namespace gwview
