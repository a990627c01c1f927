#include "shell/open_command.h"

#include <string_view>

namespace pelmora {
namespace {
constexpr std::string_view kQuotedPlaceholder = " \"%1\"";
}  // namespace

std::string OpenCommandFor(const std::string& executable) {
  return "\"" + executable + "\"" + std::string(kQuotedPlaceholder);
}

std::optional<std::string> ExecutableOfOpenCommand(const std::string& command) {
  if (!command.ends_with(kQuotedPlaceholder)) {
    return std::nullopt;
  }
  std::string program = command.substr(0, command.size() - kQuotedPlaceholder.size());
  // Only the outer pair is the quoting: whatever lies between belongs to the path.
  if (program.size() >= 2 && program.front() == '"' && program.back() == '"') {
    program = program.substr(1, program.size() - 2);
  }
  if (program.empty()) {
    return std::nullopt;
  }
  return program;
}

std::string IconSourceFor(const std::string& executable) {
  return executable + ",0";
}

}  // namespace pelmora
