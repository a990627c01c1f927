#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Full path of a program found through PATH (or the usual system folders when PATH is unset),
// nothing when it is not installed.
std::optional<std::string> FindProgram(const std::string& name);

// Runs the program at `path` with `arguments` directly (no shell), its standard streams on
// /dev/null, and waits for it to end; one that is still running after a generous limit is killed
// so that start-up can never hang on it. True when it exited with status 0.
bool RunQuietly(const std::string& path, const std::vector<std::string>& arguments);

// A program started by RunQuietlyFor.
struct HelperRun {
  enum class State { kNotStarted, kExited, kKilledBySignal, kStillRunning };
  State state = State::kNotStarted;
  int exitStatus = 0;  // with kExited
};

// Runs the program as RunQuietly does, but waits at most `patience` for it. One still running
// then is left to run (kStillRunning) and reaped when it ends, never killed: it may be the
// program the user asked for.
HelperRun RunQuietlyFor(const std::string& path, const std::vector<std::string>& arguments,
                        std::chrono::milliseconds patience);

}  // namespace pelmora
