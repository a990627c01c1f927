#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "shell/documents_folder.h"
#include "shell/xdg_dirs.h"

namespace pelmora {
namespace {

std::optional<std::string> Home() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    return std::nullopt;
  }
  return std::string(home);
}

// The value of XDG_DOCUMENTS_DIR="..." on one line of user-dirs.dirs: "$HOME/..." or an absolute
// path, in double quotes, with '\' escaping the next character. Anything else names no folder.
std::optional<std::string> DocumentsLine(std::string_view line, const std::string& home) {
  constexpr std::string_view kName = "XDG_DOCUMENTS_DIR=";
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  if (line.substr(0, kName.size()) != kName) {
    return std::nullopt;
  }
  line.remove_prefix(kName.size());
  if (line.size() < 2 || line.front() != '"') {
    return std::nullopt;
  }
  line.remove_prefix(1);
  std::string value;
  constexpr std::string_view kHome = "$HOME";
  if (line.substr(0, kHome.size()) == kHome &&
      (line.size() == kHome.size() || line[kHome.size()] == '/' || line[kHome.size()] == '"')) {
    value = home;
    line.remove_prefix(kHome.size());
  } else if (line.front() != '/') {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      // A folder written with a closing slash is the same folder.
      while (value.size() > 1 && value.back() == '/') {
        value.pop_back();
      }
      return value;
    }
    if (line[i] == '\\' && i + 1 < line.size()) {
      ++i;
    }
    value += line[i];
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::optional<std::string> DocumentsFolder() {
  const std::optional<std::string> home = Home();
  if (const std::optional<std::string> config = XdgConfigHome(); config && home) {
    std::ifstream dirs(*config + "/user-dirs.dirs");
    std::optional<std::string> found;
    // The last assignment wins, as when the file is read by a shell.
    for (std::string line; std::getline(dirs, line);) {
      if (std::optional<std::string> value = DocumentsLine(line, *home)) {
        found = std::move(value);
      }
    }
    // A documents folder the file names but the user has since removed leaves the home folder.
    std::error_code error;
    if (found && std::filesystem::is_directory(std::filesystem::path(*found), error)) {
      return found;
    }
  }
  return home;
}

}  // namespace pelmora
