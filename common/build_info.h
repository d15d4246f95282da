// The toolkit's version and the commit of the source tree the programs were built from, as the
// build recorded them (tools/build_info.cmake writes their definitions), and the command-line
// words that ask a program for its usage text or its version.
#pragma once

#include <string>
#include <string_view>

namespace common {

std::string_view toolkit_version();  // the project version, e.g. "0.1.0"
std::string_view toolkit_commit();   // the commit's short hash ("-modified" after local changes), or "unknown"

// The line a program's --version prints: "flowlog 0.1.0 (groundwater-analysis toolkit, commit ...)".
inline std::string version_line(std::string_view program) {
  return std::string(program) + " " + std::string(toolkit_version()) + " (groundwater-analysis toolkit, commit " +
         std::string(toolkit_commit()) + ")";
}

// Whether a program's first command-line word asks for its usage text ("--help", "-h") or its
// version ("--version"); such a word is never taken as a file name.
inline bool asks_for_usage(std::string_view word) { return word == "--help" || word == "-h"; }
inline bool asks_for_version(std::string_view word) { return word == "--version"; }

}  // namespace common
