#pragma once

#include <cstdio>

#include "cli/command_line.h"

namespace pelmora {

enum ExitStatus : int {
  kExitSuccess = 0,
  kExitFileError = 1,  // the log (or the output) cannot be read or written
  kExitUsage = 2,
  kExitInterrupted = 130,  // Ctrl+C during an export to a file, which was not written
};

// Runs a parsed command, printing its result to `out` and any complaint to `err`. Nothing goes
// to `out` unless the log was loaded. A reader that closes the output early (EPIPE) is not an
// error: the command stops writing and succeeds, as a pipeline into `head` expects.
int RunCommand(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

}  // namespace pelmora
