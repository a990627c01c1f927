/*
 * Finds the XDG base folders. An absolute variable wins; otherwise the result is the home folder
 * plus a fixed suffix. The home folder comes from an absolute $HOME, or else from the password
 * entry of the real user id.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "shell/xdg_dirs.h"

namespace pelmora {
namespace {

std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::string> HomeFolder() {
  if (auto home = AbsoluteVariable("HOME")) {
    return home;
  }
  // When the entry does not fit this buffer, getpwuid_r fails and no home folder is found.
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

std::optional<std::string> BaseFolder(const char* variable, const char* belowHome) {
  if (auto folder = AbsoluteVariable(variable)) {
    return folder;
  }
  if (auto home = HomeFolder()) {
    // The suffix starts with a slash, so /home/u gives /home/u/.config.
    return *home + belowHome;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> XdgDataHome() {
  return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

std::optional<std::string> XdgConfigHome() {
  return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

}  // namespace pelmora
