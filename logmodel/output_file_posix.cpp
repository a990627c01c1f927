#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "logmodel/output_file.h"

namespace pelmora {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
  // The only way to read the umask is to set it; put it straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
}

bool OutputFile::Create(const std::string& targetPath) {
  Discard();
  error_.clear();
  targetPath_ = targetPath;
  struct stat target {};
  if (::stat(targetPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    errno = EISDIR;
    Fail(targetPath);
    return false;
  }
  std::string pattern = FolderOf(targetPath) + "/." + NameOf(targetPath) + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    Fail(targetPath);
    return false;
  }
  handle_ = fd;
  temporaryPath_ = pattern;
  // mkstemp creates the file for its owner only; an export is an ordinary file.
  if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
    Fail(temporaryPath_);
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::Write(std::string_view bytes) {
  if (handle_ < 0) {
    return false;
  }
  const int fd = static_cast<int>(handle_);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      if (written == 0) {
        errno = ENOSPC;
      }
      Fail(targetPath_);
      Discard();
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool OutputFile::Commit() {
  if (handle_ < 0) {
    return false;
  }
  const int fd = static_cast<int>(handle_);
  if (::fsync(fd) != 0) {
    Fail(targetPath_);
    Discard();
    return false;
  }
  handle_ = -1;
  if (::close(fd) != 0) {
    Fail(targetPath_);
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    return false;
  }
  if (::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
    Fail(targetPath_);
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    return false;
  }
  temporaryPath_.clear();
  return true;
}

void OutputFile::Discard() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
    handle_ = -1;
  }
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

}  // namespace pelmora
