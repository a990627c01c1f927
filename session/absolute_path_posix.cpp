#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "session/absolute_path.h"

namespace pelmora {
namespace {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) {
    return path;
  }
  std::string full = path;
  if (path.front() != '/') {
    const std::string cwd = CurrentDirectory();
    if (cwd.empty()) {
      return path;
    }
    full = cwd + "/" + path;
  }
  // Lexical steps only: a ".." after a symbolic link then leaves the link's folder, as a shell's
  // "cd .." does, and the path keeps naming what the user chose.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= full.size()) {
    const std::size_t end = std::min(full.find('/', start), full.size());
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string normal;
  for (const std::string& part : parts) {
    normal += '/';
    normal += part;
  }
  return normal.empty() ? "/" : normal;
}

std::string AbsolutePathIn(const std::string& folder, const std::string& path) {
  if (path.empty() || path.front() == '/') {
    return AbsolutePath(path);
  }
  return AbsolutePath(folder + "/" + path);
}

}  // namespace pelmora
