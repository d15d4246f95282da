// How gwview reports what stops it: one "gwview: " line (and any detail lines) on the error
// stream, then the common stop path with exit status 1, or 2 for a command-line error.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/io.h"

namespace gwview {

[[noreturn]] void fail(common::Io& io, std::string_view message, std::initializer_list<std::string_view> detail = {});
[[noreturn]] void fail(common::Io& io, std::string_view message, const std::vector<std::string>& detail);

// A command-line error: the message and a pointer to the verb's help.
[[noreturn]] void usage_error(common::Io& io, std::string_view message, std::string_view verb = {});

}  // namespace gwview
