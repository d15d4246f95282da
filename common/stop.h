// The one way a run ends early. Callers write their messages first (console, listing file, as the
// message requires), then call stop(): it unwinds to main(), which closes every unit (flushing all
// files) and returns the exit code. A normal end returns 0 from main.
#pragma once

namespace common {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitError = 1;  // any fatal input error or impossible state

// Thrown by stop(); caught only by a program's main (or by tests that run a program in-process).
struct RunStopped {
  int exit_code;
};

[[noreturn]] void stop(int exit_code = kExitError);

}  // namespace common
