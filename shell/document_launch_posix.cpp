#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "shell/document_launch.h"
#include "shell/helper_program.h"

namespace pelmora {
namespace {

// xdg-open returns at once where the desktop hands the file on; in its generic mode it runs the
// browser itself, which may not return before the user closes it.
constexpr std::chrono::seconds kPatience{5};

std::string ReasonOfExitStatus(int status) {
  switch (status) {
    case 2:
      return "xdg-open did not find the file.";
    case 3:
      return "The desktop has no program to open it with (no web browser is set up).";
    case 4:
      return "The program that should open it failed.";
    default:
      return "xdg-open ended with status " + std::to_string(status) + ".";
  }
}

}  // namespace

DocumentLaunch OpenWithDesktop(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return {false, path + ": " + std::strerror(errno)};
  }
  const std::optional<std::string> opener = FindProgram("xdg-open");
  if (!opener) {
    return {false, "xdg-open is not installed (package xdg-utils)."};
  }
  const HelperRun run = RunQuietlyFor(*opener, {path}, kPatience);
  switch (run.state) {
    case HelperRun::State::kNotStarted:
      return {false, "xdg-open could not be started."};
    case HelperRun::State::kStillRunning:
      return {true, {}};
    case HelperRun::State::kKilledBySignal:
      return {false, "xdg-open was ended by a signal."};
    case HelperRun::State::kExited:
      break;
  }
  if (run.exitStatus == 0) {
    return {true, {}};
  }
  return {false, ReasonOfExitStatus(run.exitStatus)};
}

}  // namespace pelmora
