/*
 * Derives the installed user guide's path from the program's path and words the message for a
 * failed help launch.
 */
#include "session/user_guide.h"

namespace pelmora {

std::string UserGuidePath(std::string_view executablePath) {
  const std::size_t separator = executablePath.find_last_of("\\/");
  if (separator == std::string_view::npos) {
    return {};
  }
  const char slash = executablePath[separator];
  std::string path(executablePath.substr(0, separator + 1));
  // "/opt/x/bin/prog" gives "/opt/x/bin/../share/doc/pelmoralog/index.html", each part followed by
  // the separator the path itself used.
  for (const std::string_view part : {"..", "share", "doc", "pelmoralog"}) {
    path.append(part);
    path += slash;
  }
  return path + "index.html";
}

std::string HelpLaunchFailureText(std::string_view reason) {
  std::string text = "Failed to launch help.";
  if (!reason.empty()) {
    text.append("\n\n").append(reason);
  }
  return text;
}

}  // namespace pelmora
