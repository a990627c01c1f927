#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "logmodel/output_file.h"

namespace pelmora {

namespace {

// Short and fixed, so that a target whose name is as long as the file system allows still gets
// a temporary file beside it.
constexpr const char* kTemporaryName = ".pelmora-export-";
constexpr int kMaxLinkHops = 40;  // as the kernel's own limit for one path

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t CurrentUmask() {
  // The only way to read the umask is to set it; put it straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Past a file size limit (ulimit -f) the system ends the writer with SIGXFSZ unless the signal is
// ignored; ignored, the write fails with EFBIG and the export can say so and clean up. A handler
// the program installed itself is left alone.
void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    std::signal(SIGXFSZ, SIG_IGN);
  }
}

// The name that a chain of symbolic links at `path` ends in (which need not exist yet), `path`
// itself when it is no link; std::nullopt with errno set when a link cannot be read.
std::optional<std::string> FinalName(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return current;  // a missing name is created; any other problem shows at the creation
    }
    std::string link(4096, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) {
      return std::nullopt;
    }
    if (static_cast<std::size_t>(length) == link.size()) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    link.resize(static_cast<std::size_t>(length));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  errno = ELOOP;
  return std::nullopt;
}

// A file its owner cannot write to: no write permission for us, or none for anyone (which root
// would otherwise pass over silently).
bool IsReadOnly(const std::string& path, const struct stat& status) {
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return true;
  }
  return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

// A socket cannot be opened by name; one that is one of our standard streams (a path such as
// /dev/stdout) is written through a copy of that stream. -1 with errno set otherwise.
int DuplicateStandardStream(const struct stat& target) {
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat status {};
    if (::fstat(stream, &status) == 0 && status.st_dev == target.st_dev &&
        status.st_ino == target.st_ino) {
      return ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
    }
  }
  errno = ENXIO;
  return -1;
}

std::string ProcessFdPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// Gives the replaced file's permissions and, where we may, its owner and group to the new file.
// A group we cannot give it must not get the old group's rights.
bool KeepOwnerAndMode(int fd, const struct stat* replaced) {
  if (replaced == nullptr) {
    return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
  }
  mode_t mode = replaced->st_mode & 0777;
  if (replaced->st_uid != ::geteuid() || replaced->st_gid != ::getegid()) {
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid) != 0) {
      mode &= ~static_cast<mode_t>(S_IRWXG);
    }
  }
  return ::fchmod(fd, mode) == 0;
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
}

bool OutputFile::Create(const std::string& targetPath, ReadOnlyTarget readOnly) {
  Discard();
  error_.clear();
  refusedReadOnly_ = false;
  direct_ = false;
  targetPath_ = targetPath;
  IgnoreFileSizeSignal();
  struct stat target {};
  const bool exists = ::stat(targetPath.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) {
    errno = EISDIR;
    Fail(targetPath);
    return false;
  }
  if (exists && !S_ISREG(target.st_mode)) {
    int fd = -1;
    if (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode)) {
      fd = ::open(targetPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else if (S_ISSOCK(target.st_mode)) {
      fd = DuplicateStandardStream(target);
    } else {
      error_ = targetPath + ": not a file, a pipe or a character device";
      return false;
    }
    if (fd < 0) {
      Fail(targetPath);
      return false;
    }
    handle_ = fd;
    direct_ = true;
    return true;
  }
  const std::optional<std::string> finalName = FinalName(targetPath);
  if (!finalName) {
    Fail(targetPath);
    return false;
  }
  replacePath_ = *finalName;
  if (exists && readOnly == ReadOnlyTarget::kRefuse && IsReadOnly(replacePath_, target)) {
    refusedReadOnly_ = true;
    error_ = targetPath + ": the file is read-only";
    return false;
  }
  if (!CreateTemporary(FolderOf(replacePath_))) {
    return false;
  }
  if (!KeepOwnerAndMode(static_cast<int>(handle_), exists ? &target : nullptr)) {
    Fail(targetPath);
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::CreateTemporary(const std::string& folder) {
  // Nameless first: nothing to clean up whatever ends the process. It is linked in at Commit
  // through /proc, so it is used only where /proc shows it.
  const int nameless = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (nameless >= 0) {
    if (::access(ProcessFdPath(nameless).c_str(), F_OK) == 0) {
      handle_ = nameless;
      nameless_ = true;
      return true;
    }
    ::close(nameless);
  }
  // File systems without nameless files: a named one, removed on every way out we control.
  std::string pattern = folder + "/" + kTemporaryName + "XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    Fail(targetPath_);
    return false;
  }
  handle_ = fd;
  nameless_ = false;
  temporaryPath_ = pattern;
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
  if (direct_) {
    handle_ = -1;
    if (::close(fd) != 0) {
      Fail(targetPath_);
      return false;
    }
    return true;
  }
  if (::fsync(fd) != 0) {
    Fail(targetPath_);
    Discard();
    return false;
  }
  if (nameless_) {
    // A name of its own for the moment between the link and the rename, which replaces the
    // target in one step as before; a link straight onto the target could not replace it.
    const std::string folder = FolderOf(replacePath_);
    for (unsigned attempt = 0; temporaryPath_.empty(); ++attempt) {
      const std::string name = folder + "/" + kTemporaryName + std::to_string(::getpid()) + "-" +
                               std::to_string(attempt);
      if (::linkat(AT_FDCWD, ProcessFdPath(fd).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
        temporaryPath_ = name;
      } else if (errno != EEXIST || attempt >= 1000) {
        Fail(targetPath_);
        Discard();
        return false;
      }
    }
    nameless_ = false;
  }
  handle_ = -1;
  if (::close(fd) != 0) {
    Fail(targetPath_);
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    return false;
  }
  if (::rename(temporaryPath_.c_str(), replacePath_.c_str()) != 0) {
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
  nameless_ = false;
}

}  // namespace pelmora
