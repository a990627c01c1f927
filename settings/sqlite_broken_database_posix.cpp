#include "settings/sqlite_broken_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string_view>

#include "settings/sqlite_statement.h"

namespace pelmora {
namespace {

bool IsCorruptionCode(int resultCode) {
  const int primary = resultCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// A name not taken yet, so that an earlier broken copy is never replaced.
std::string FreeAsideName(const std::string& path) {
  const std::string base = path + ".broken-" + UtcStamp();
  std::string candidate = base;
  for (int counter = 2; Exists(candidate) || Exists(candidate + "-wal"); ++counter) {
    candidate = base + "-" + std::to_string(counter);
  }
  return candidate;
}

// Holds an exclusive advisory lock on a folder while it lives (flock works on directories).
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
  }
  ~FolderLock() {
    if (fd_ >= 0) {
      close(fd_);  // also releases the lock
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace

bool IsBrokenDatabase(const std::string& path) {
  // Only what SQLite reads and finds damaged is broken. A file that cannot be opened at all
  // (missing, no permission, a folder, a full descriptor table) may be sound: it stays where it is
  // and the operation simply fails.
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  bool broken = false;
  if (result == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    // Looking must not change the file: no checkpoint of its log into it on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    SqliteStatement check(db, "PRAGMA quick_check(1)");
    result = check.Step();
    if (result == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(check.ColumnBlob(0));
      broken = text == nullptr ||
               std::string_view(text, static_cast<std::size_t>(check.ColumnBytes(0))) != "ok";
    } else {
      broken = IsCorruptionCode(result);
    }
  }
  sqlite3_close_v2(db);
  return broken;
}

bool SetAsideBrokenDatabase(const std::string& path) {
  const FolderLock lock(FolderOf(path));
  if (!lock.Locked() || !IsBrokenDatabase(path)) {
    return false;
  }
  const std::string aside = FreeAsideName(path);
  // The log files first: a fresh database must never meet the old one's write-ahead log.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (Exists(from)) {
      std::rename(from.c_str(), (aside + suffix).c_str());
    }
  }
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

}  // namespace pelmora
