#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "shell/atomic_file.h"

namespace pelmora {
namespace {

// Far above any file this is meant for; a bigger one is not read into memory.
constexpr off_t kLargestReadableFile = 4 * 1024 * 1024;
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kNewFolderMode = 0700;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the result (a failed close can mean lost data).
  bool CloseChecked() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode);
  }
  if (errno != ENOENT) {
    return false;
  }
  const std::string parent = ParentOf(folder);
  if (parent != folder && !MakeFolders(parent)) {
    return false;
  }
  return mkdir(folder.c_str(), kNewFolderMode) == 0 || errno == EEXIST;
}

// The file that a write to path must replace: path itself, or the target of the link at path.
std::optional<std::string> ReplacedFile(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) {
    return std::nullopt;  // a dangling link is left alone rather than replaced by a file
  }
  return std::string(resolved);
}

void FlushFolder(const std::string& folder) {
  const FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) {
    fsync(fd.get());
  }
}

}  // namespace

std::optional<FileContent> ReadFileContent(const std::string& path) {
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return FileContent{};
    }
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kLargestReadableFile) {
    return std::nullopt;
  }
  FileContent content{true, {}};
  std::vector<char> buffer(16384);
  for (;;) {
    const ssize_t got = read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    if (got == 0) {
      return content;
    }
    content.text.append(buffer.data(), static_cast<size_t>(got));
    if (content.text.size() > static_cast<size_t>(kLargestReadableFile)) {
      return std::nullopt;
    }
  }
}

FileUpdate UpdateFile(const std::string& path, std::string_view content) {
  const auto existing = ReadFileContent(path);
  if (!existing) {
    return FileUpdate::kFailed;
  }
  if (existing->exists && existing->text == content) {
    return FileUpdate::kUnchanged;
  }
  return ReplaceFile(path, content);
}

FileUpdate ReplaceFile(const std::string& path, std::string_view content) {
  const auto target = ReplacedFile(path);
  if (!target) {
    return FileUpdate::kFailed;
  }
  const std::string folder = ParentOf(*target);
  if (!MakeFolders(folder)) {
    return FileUpdate::kFailed;
  }
  mode_t mode = kNewFileMode;
  struct stat old {};
  if (stat(target->c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  }

  // The temporary name ends in random letters, so the tools that scan these folders for
  // *.xml or *.desktop never pick up a half-made file.
  std::string temporary = folder + "/." + NameOf(*target) + ".XXXXXX";
  FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    return FileUpdate::kFailed;
  }
  const bool complete = WriteAll(fd.get(), content) && fchmod(fd.get(), mode) == 0 &&
                        fsync(fd.get()) == 0 && fd.CloseChecked();
  if (!complete || rename(temporary.c_str(), target->c_str()) != 0) {
    unlink(temporary.c_str());
    return FileUpdate::kFailed;
  }
  FlushFolder(folder);
  return FileUpdate::kWritten;
}

}  // namespace pelmora
