#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "shell/atomic_file.h"

namespace pelmora {
namespace {

// Far above any file this is meant for; a bigger one is not read into memory.
constexpr off_t kLargestReadableFile = 4 * 1024 * 1024;
// Less the umask, as for any file a program creates.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewFolderMode = 0700;
constexpr std::string_view kTemporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporarySuffixLength = 6;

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

// The hidden name of a temporary for `name`: a dot, the name, a dot and six random letters. The
// tools that scan these folders for *.xml or *.desktop never pick up a half-made file.
std::string TemporaryPrefix(const std::string& name) {
  return "." + name + ".";
}

bool IsTemporaryName(std::string_view entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kTemporarySuffixLength || !entry.starts_with(prefix)) {
    return false;
  }
  entry.remove_prefix(prefix.size());
  return entry.find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

// Creates a fresh temporary beside target with open()'s O_EXCL, so that the umask and any default
// ACL of the folder apply to it as to every other new file (mkstemp would make it 0600).
int CreateTemporary(const std::string& folder, const std::string& name, std::string& temporary) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> letter(0, kTemporaryLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "/" + TemporaryPrefix(name);
    for (size_t i = 0; i < kTemporarySuffixLength; ++i) {
      temporary += kTemporaryLetters[letter(random)];
    }
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// A file its owner has marked read-only (or that this user may not write) is kept as it is;
// the rename would otherwise replace it, since that needs only the folder's permission.
bool IsReadOnly(const std::string& path, const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0;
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
  RemoveStaleTemporaries(path);
  const auto existing = ReadFileContent(path);
  if (!existing) {
    return FileUpdate::kFailed;
  }
  if (existing->exists && existing->text == content) {
    return FileUpdate::kUnchanged;
  }
  return ReplaceFile(path, *existing, content);
}

FileUpdate ReplaceFile(const std::string& path, const FileContent& read, std::string_view content) {
  const auto target = ReplacedFile(path);
  if (!target) {
    return FileUpdate::kFailed;
  }
  const std::string folder = ParentOf(*target);
  if (!MakeFolders(folder)) {
    return FileUpdate::kFailed;
  }
  std::optional<mode_t> keptMode;
  struct stat old {};
  if (stat(target->c_str(), &old) == 0) {
    if (IsReadOnly(*target, old)) {
      return FileUpdate::kFailed;
    }
    keptMode = old.st_mode & 07777;
  }

  std::string temporary;
  FileDescriptor fd(CreateTemporary(folder, NameOf(*target), temporary));
  if (fd.get() < 0) {
    return FileUpdate::kFailed;
  }
  const bool complete = WriteAll(fd.get(), content) &&
                        (!keptMode || fchmod(fd.get(), *keptMode) == 0) && fsync(fd.get()) == 0 &&
                        fd.CloseChecked();
  if (!complete) {
    unlink(temporary.c_str());
    return FileUpdate::kFailed;
  }
  // The last look before the rename: what another program wrote since the caller read the file
  // stays. Only the few microseconds between this read and the rename remain open to a race.
  const auto now = ReadFileContent(*target);
  if (!now || *now != read) {
    unlink(temporary.c_str());
    return now ? FileUpdate::kChangedMeanwhile : FileUpdate::kFailed;
  }
  if (rename(temporary.c_str(), target->c_str()) != 0) {
    unlink(temporary.c_str());
    return FileUpdate::kFailed;
  }
  FlushFolder(folder);
  return FileUpdate::kWritten;
}

void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds maxAge) {
  const auto target = ReplacedFile(path);
  if (!target) {
    return;
  }
  const std::string folder = ParentOf(*target);
  const std::string prefix = TemporaryPrefix(NameOf(*target));
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (!listing) {
    return;
  }
  const std::time_t oldest = std::time(nullptr) - static_cast<std::time_t>(maxAge.count());
  while (const dirent* entry = readdir(listing.get())) {
    if (!IsTemporaryName(entry->d_name, prefix)) {
      continue;
    }
    // Never follow a link, never touch another user's file or a young one.
    struct stat info {};
    if (fstatat(dirfd(listing.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_mtime < oldest) {
      unlinkat(dirfd(listing.get()), entry->d_name, 0);
    }
  }
}

}  // namespace pelmora
