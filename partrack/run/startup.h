// partrack's start-up: defaults, the search path, the source of answers, the name file and the
// units of the deferred files. What it settles is kept in the Session and in Startup.
#pragma once

#include <string>

#include "partrack/rundef/session.h"

namespace partrack {

struct Startup {
  std::string banner;           // the 80-character banner field
  std::string help_path;        // help file, with the search-path prefix
  std::string short_help_path;  // short-help file, with the search-path prefix
};

// The whole start-up, from the defaults to the units of the deferred files; the registry of `s`
// is complete afterwards.
void start_up(Session& s, Startup& st);

// The sizing that follows reads the discretization and main data files: a name file without a
// "DIS" or "MAIN" entry stops the run here with a message (console and listing file).
void require_sizing_files(Session& s);

}  // namespace partrack
