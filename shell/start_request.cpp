#include "shell/start_request.h"

#include <algorithm>

namespace pelmora {

StartRequest StartRequestFromCommandLine(std::string_view commandLine) {
  StartRequest request;
  if (commandLine == "/r") {
    request.action = StartAction::kRegisterOnly;
  } else if (!commandLine.empty()) {
    std::string path(commandLine);
    std::erase(path, '"');
    request.path = std::move(path);
  }
  return request;
}

std::string_view CommandLineAfterProgramName(std::string_view raw) {
  size_t end = 0;
  if (!raw.empty() && raw.front() == '"') {
    const size_t closing = raw.find('"', 1);
    end = closing == std::string_view::npos ? raw.size() : closing + 1;
  } else {
    end = std::min(raw.find_first_of(" \t"), raw.size());
  }
  raw.remove_prefix(end);
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 32) {
    raw.remove_prefix(1);
  }
  return raw;
}

std::string StartUsageText() {
  return "Usage: pelmoralog [FILE]\n"
         "Shows the activity log FILE (.pmlog) in a window; without FILE, an empty window.\n"
         "       pelmoralog /r      registers the .pmlog file type and exits\n"
         "       pelmoralog --version\n"
         "The command-line companion for scripts is pmlog (pmlog --help).\n";
}

std::string IgnoredArgumentsNotice(const StartRequest& request) {
  if (request.ignored.empty()) {
    return {};
  }
  std::string notice = "pelmoralog: opens one file at a time; ignored ";
  notice += request.ignored.size() == 1 ? "this argument:" : "these arguments:";
  for (const std::string& argument : request.ignored) {
    notice += " '" + argument + "'";
  }
  return notice + "\n";
}

}  // namespace pelmora
