#pragma once

#include <string>
#include <vector>

namespace pelmora::test {

struct ProcessResult {
  int exitCode = -1;  // the exit status, or 128 + the signal that ended the process
  std::string out;
  std::string err;
};

struct ProcessOptions {
  // Environment entries ("NAME=value") set on top of the test's own environment.
  std::vector<std::string> environment = {"TZ=UTC", "LC_ALL=C"};
  // Close the reading end of the output pipe before the program writes, as `| head -0` would.
  bool closeOutputEarly = false;
  // Send the output to this file instead of capturing it (for example /dev/full).
  std::string outputPath;
};

// Runs `program` with `arguments`, stdin from the null device, and waits for it to end.
// One source file per platform: process_runner_support_posix.cpp, process_runner_support_win32.cpp.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

}  // namespace pelmora::test
