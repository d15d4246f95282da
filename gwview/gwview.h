// gwview: pictures and exports of the toolkit's files. The entry runs one verb; every stop on an
// error unwinds to it and becomes the exit status (0 done, 1 error, 2 usage error).
#pragma once

#include <span>
#include <string>

#include "common/console.h"

namespace gwview {

inline constexpr const char* kVersion = "1.0.0";
inline constexpr int kExitUsage = 2;

// `args` are the words after the program name.
int gwview_main(common::Console& con, std::span<const std::string> args);

}  // namespace gwview
