// Settings keys and values of any bytes: what a write reports as stored reads back the same,
// through a fresh key object as the viewer reads it, and a deleted value is gone. Runs against a
// settings database in a temporary folder of its own (in memory, on /dev/shm, where there is one).
// The whole run is one write transaction of the store, held open from the first input on, and
// each input is a savepoint rolled back at its end: every operation shares that one connection
// instead of opening the database, reading its schema and write-ahead log and closing it again
// (which made some 20 inputs a second), and every input starts from the same empty store.
//
// Input: [sub-key]\0[value name]\0[kind][value bytes]. Kind bit 0: a 32-bit value instead of
// text; bit 1: also put the value bytes into the recent files as a path.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/recent_files.h"
#include "settings/settings_key.h"
#include "settings/settings_transaction.h"
#include "settings/sqlite_settings_connection.h"

namespace {

using pelmora::CSettingsKey;
using pelmora::SettingsHive;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "settings_fuzzer: %s\n", what);
  std::abort();
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Up to the next NUL, which is consumed too.
std::string_view TakePart(std::string_view& input) {
  const size_t nul = input.find('\0');
  const std::string_view part = input.substr(0, nul);
  input.remove_prefix(nul == std::string_view::npos ? input.size() : nul + 1);
  return part;
}

void CheckText(std::string_view subKey, std::string_view name, std::string_view bytes) {
  // A text value is a C string: it ends at its first NUL.
  const std::string text(bytes.substr(0, bytes.find('\0')));
  CSettingsKey writer(subKey, true, SettingsHive::kCurrentUser);
  if (!writer.HoldsKey()) {
    return;  // a path the store refuses (too long, an empty part)
  }
  if (!CSettingsKey(subKey).HoldsKey()) {
    Fail("a created key cannot be opened for reading");
  }
  if (!writer.WriteString(name, text)) {
    Fail("a text value of an open key was not stored");
  }
  std::string read = "unchanged";
  if (!CSettingsKey(subKey).ReadString(name, read) || read != text) {
    Fail("a stored text reads back differently");
  }
  if (!writer.DeleteValue(name)) {
    Fail("a stored value cannot be deleted");
  }
  read = "unchanged";
  if (CSettingsKey(subKey).ReadString(name, read) || !read.empty()) {
    Fail("a deleted value is still read");
  }
}

void CheckDword(std::string_view subKey, std::string_view name, std::string_view bytes) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
  CSettingsKey writer(subKey, true, SettingsHive::kCurrentUser);
  if (!writer.HoldsKey()) {
    return;
  }
  if (!writer.WriteDword(name, value)) {
    Fail("a 32-bit value of an open key was not stored");
  }
  int32_t read = 0;
  uint32_t byteCount = sizeof read;
  if (!CSettingsKey(subKey).QueryValue(name, &read, byteCount) || byteCount != 4 || read != value) {
    Fail("a stored 32-bit value reads back differently");
  }
  std::string text = "kept";
  if (CSettingsKey(subKey).ReadString(name, text) || text != "kept") {
    Fail("a 32-bit value was read as text or changed the text");
  }
}

void CheckRecentFile(std::string_view bytes) {
  const std::string path(bytes.substr(0, bytes.find('\0')));
  const auto before = pelmora::ReadRecentFileSlots();
  if (!pelmora::TryAddRecentFile(path)) {
    Fail("the recent files could not be updated");
  }
  const auto after = pelmora::ReadRecentFileSlots();
  if (after[0] != path) {
    Fail("the newest recent file is not first");
  }
  // The older entries follow in order, without the new path and without gaps.
  size_t next = 1;
  for (const std::string& old : before) {
    if (!old.empty() && old != path && next < after.size()) {
      if (after[next++] != old) {
        Fail("the older recent files lost their order");
      }
    }
  }
}

// A memory-backed folder where the system has one, so that no run waits for a disk.
std::filesystem::path TemporaryRoot() {
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0) {
    return shm;
  }
  return std::filesystem::temp_directory_path();
}

// One input's changes to the store: a savepoint inside the run's transaction, rolled back when
// the input is done.
class InputScope {
 public:
  InputScope() : connection_(RunConnection()) { Execute("SAVEPOINT fuzz_input"); }
  ~InputScope() { Execute("ROLLBACK TO fuzz_input; RELEASE fuzz_input"); }
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;

 private:
  // The connection of the transaction that spans the run, opened on first use.
  static pelmora::SqliteSettingsConnection& RunConnection() {
    static const pelmora::SettingsTransaction run(pelmora::SettingsTransaction::Kind::kWrite);
    pelmora::SqliteSettingsConnection* connection =
        pelmora::CurrentSettingsTransaction().connection;
    if (!run.IsActive() || connection == nullptr) {
      Fail("the settings database cannot be opened");
    }
    return *connection;
  }
  void Execute(const char* sql) {
    if (connection_.Execute(sql) != SQLITE_OK) {
      Fail("a savepoint of the run's transaction failed");
    }
  }
  pelmora::SqliteSettingsConnection& connection_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // SQLite's many small allocations through the sanitizer's allocator were most of an input's
  // cost: a larger lookaside serves them from the connection's own memory, and without memory
  // statistics no allocation takes a lock. Neither changes what SQLite stores or reads.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 512, 4096);
  std::string pattern = (TemporaryRoot() / "pelmora-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    Fail("no temporary folder");
  }
  Folder() = pattern;
  setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view subKey = TakePart(input);
  const std::string_view name = TakePart(input);
  if (input.empty()) {
    return 0;
  }
  const auto kind = static_cast<uint8_t>(input.front());
  input.remove_prefix(1);
  const InputScope scope;
  if ((kind & 1) != 0) {
    CheckDword(subKey, name, input);
  } else {
    CheckText(subKey, name, input);
  }
  if ((kind & 2) != 0) {
    CheckRecentFile(input);
  }
  return 0;
}
