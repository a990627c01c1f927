#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "shell/log_file_type.h"

namespace pelmora {
namespace {

constexpr char kSelfLink[] = "/proc/self/exe";
constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string ReadSelfLink() {
  std::vector<char> buffer(256);
  while (buffer.size() <= 65536) {
    const ssize_t length = readlink(kSelfLink, buffer.data(), buffer.size());
    if (length < 0) {
      return {};
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(length));
    }
    buffer.resize(buffer.size() * 2);  // possibly cut short: try again with more room
  }
  return {};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// The kernel marks a replaced or removed executable with " (deleted)". A program that was
// replaced in place (an upgrade) registers the new file at its path; one that is gone registers
// nothing. A file whose real name ends in " (deleted)" is told apart by comparing inodes.
std::string RunningExecutablePath() {
  const std::string link = ReadSelfLink();
  if (link.empty() || link.front() != '/') {
    return {};
  }
  struct stat running {};
  struct stat named {};
  if (stat(kSelfLink, &running) == 0 && stat(link.c_str(), &named) == 0 &&
      SameFile(running, named)) {
    return link;
  }
  if (link.ends_with(kDeletedSuffix)) {
    const std::string replacement = link.substr(0, link.size() - kDeletedSuffix.size());
    if (IsRegularFile(replacement)) {
      return replacement;
    }
  }
  return {};
}

}  // namespace pelmora
