/*
 * Tests the POSIX settings store end to end. Keys and values are written through CSettingsKey and
 * the recent-file and window-placement helpers, then checked by opening the SQLite database
 * directly, read-only with QueryColumn or writable with ExecuteSql. Between calls, files on disk
 * are damaged or replaced to show how the store moves a broken database aside under a
 * settings.db.broken- name, which BrokenCopies counts, and then starts a fresh one.
 * HoldsAsAnotherUser and HoldsWhereTheFolderIsReadOnly run a check where permissions deny access,
 * forking and dropping to another user when running as the superuser. Each test starts from an
 * empty config folder made by the test listener.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "settings/recent_files.h"
#include "settings/settings_key.h"
#include "settings/settings_store.h"
#include "settings/settings_store_shutdown.h"
#include "settings/sqlite_broken_database.h"
#include "settings/sqlite_settings_connection.h"
#include "settings/temp_config.h"
#include "settings/window_placement.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Runs one query on the settings database the way a person with the sqlite3 shell would.
std::vector<std::string> QueryColumn(const std::string& sql) {
  // Gathers the first column of each result row, with a SQL NULL recorded as the text NULL. If the
  // file cannot be opened read-only the list is empty, so a caller's .at(0) throws instead of
  // reading past it.
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(SettingsDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
          return 0;
        },
        &rows, nullptr);
  }
  // The handle is closed on both paths, since sqlite3_open_v2 can hand back a handle even when
  // opening fails.
  sqlite3_close(db);
  return rows;
}

void ExecuteSql(const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT inside a void helper only leaves this function, and the calling test goes on.
  ASSERT_EQ(sqlite3_open_v2(SettingsDatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Creates the folders first, so a test can plant a file before the store has made anything.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes, and a missing file gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

// Databases set aside next to the current one (their -wal and -shm files not counted).
std::vector<fs::path> BrokenCopies() {
  std::vector<fs::path> found;
  const fs::path folder = fs::path(SettingsDatabasePath()).parent_path();
  // Only the moved database itself is kept. The -wal and -shm files moved with it are filtered
  // out, so a count of one means one set-aside database.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("settings.db.broken-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  // Sorted by name, so the order does not depend on the directory listing.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SettingsDatabaseTest, LivesInTheConfigFolder) {
  // With XDG_CONFIG_HOME pointing at the per-test folder, the database sits in its pelmoralog
  // subfolder.
  EXPECT_EQ(SettingsDatabasePath(), test::TestConfigHome() + "/pelmoralog/settings.db");
  const std::string configHome = test::TestConfigHome();
  // A relative XDG_CONFIG_HOME is not used, and the path falls back to HOME/.config, the same as
  // when the variable is unset below.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  EXPECT_EQ(SettingsDatabasePath(),
            std::string(getenv("HOME")) + "/.config/pelmoralog/settings.db");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsDatabasePath(),
            std::string(getenv("HOME")) + "/.config/pelmoralog/settings.db");
  // Puts back the per-test folder the listener set.
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
}

TEST(SettingsDatabaseTest, ReadingOnAFreshProfileCreatesNoFileOrFolder) {
  std::string text;
  EXPECT_FALSE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_FALSE(CSettingsKey("GUI", false, SettingsHive::kCurrentUser).HoldsKey());
  CSettingsKey none("GUI");
  // A key opened without the create flag holds nothing, so writing through it fails instead of
  // making the database.
  EXPECT_FALSE(none.WriteDword("rt", 1));
  EXPECT_EQ(ReadRecentFileSlot(0), "");
  EXPECT_FALSE(ReadStoredPlacement().has_value());
  // None of the reads, nor the refused write, made even the config folder.
  EXPECT_FALSE(fs::exists(test::TestConfigHome()));
}

TEST(SettingsDatabaseTest, CreatingAKeyMakesEveryMissingKeyOfThePath) {
  { CSettingsKey key("GUI", true, SettingsHive::kCurrentUser); }
  EXPECT_EQ(QueryColumn("SELECT path FROM keys ORDER BY path"),
            (std::vector<std::string>{"Software", "Software\\Pelmora Technology",
                                      "Software\\Pelmora Technology\\PelmoraLog",
                                      "Software\\Pelmora Technology\\PelmoraLog\\GUI"}));
  { CSettingsKey key("opened", true, SettingsHive::kCurrentUser); }
  // opened shares the three parents, so only one row is added: 4 + 1 = 5.
  EXPECT_EQ(QueryColumn("SELECT count(*) FROM keys").at(0), "5");
}

TEST(SettingsDatabaseTest, ReadingAnExistingDatabaseAddsNoKey) {
  { CSettingsKey key("opened", true, SettingsHive::kCurrentUser); }
  // Opening GUI without create leaves the four keys from opened (three parents plus opened) as
  // they are.
  const CSettingsKey gui("GUI");
  EXPECT_FALSE(gui.HoldsKey());
  EXPECT_EQ(QueryColumn("SELECT count(*) FROM keys").at(0), "4");
}

TEST(SettingsDatabaseTest, KeepsTypesAndByteCountsReadably) {
  {
    CSettingsKey key("GUI", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(key.WriteDword("rt", -5));
    ASSERT_TRUE(key.WriteString("note", "a/b"));
  }
  // The settings view shows the type and a readable value. Names sort note before rt, so the text
  // comes first, and the negative dword reads back as -5.
  EXPECT_EQ(QueryColumn("SELECT type || ' ' || value FROM settings ORDER BY name"),
            (std::vector<std::string>{"text a/b", "dword -5"}));
  // Text is kept with its terminating NUL: a/b is 3 characters plus 1, so 4 bytes.
  EXPECT_EQ(QueryColumn("SELECT length(data) FROM key_values WHERE name = 'note'").at(0), "4");
  // The database runs in write-ahead-log mode, which is why -wal and -shm files appear beside it
  // in later tests.
  EXPECT_EQ(QueryColumn("PRAGMA journal_mode").at(0), "wal");
}

TEST(SettingsDatabaseTest, OnlyTheCurrentUserHiveExists) {
  // Any hive but the current user's is refused before the disk is touched, so not even the
  // database file is created.
  EXPECT_FALSE(SettingsStoreKey::Create(SettingsHive::kClassesRoot, ".pmlog").has_value());
  EXPECT_FALSE(CSettingsKey("GUI", true, SettingsHive::kClassesRoot).HoldsKey());
  EXPECT_FALSE(fs::exists(SettingsDatabasePath()));
}

TEST(SettingsDatabaseTest, MalformedKeyPathsAreRefused) {
  // Refused in turn: an empty path, a leading backslash, a trailing backslash, and an empty
  // segment between two backslashes.
  for (const char* path : {"", "\\Software", "Software\\", "Software\\\\X"}) {
    EXPECT_FALSE(SettingsStoreKey::Create(SettingsHive::kCurrentUser, path).has_value()) << path;
  }
}

TEST(SettingsDatabaseTest, GarbageFileIsSetAsideKeptAndReplaced) {
  // 3000 bytes of a single repeated byte, which SQLite cannot open as a database.
  const std::string garbage(3000, '\x5a');
  WriteFile(SettingsDatabasePath(), garbage);
  // A stray log file beside it, to show that setting the database aside moves its log too.
  WriteFile(SettingsDatabasePath() + "-wal", "old log");

  // A reader finds nothing, moves the broken file aside and creates no fresh one.
  EXPECT_FALSE(CSettingsKey("GUI").HoldsKey());
  EXPECT_FALSE(fs::exists(SettingsDatabasePath()));
  const std::vector<fs::path> aside = BrokenCopies();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), garbage);
  EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "old log");  // its log goes with it
  EXPECT_FALSE(fs::exists(SettingsDatabasePath() + "-wal"));

  // Settings work again.
  ASSERT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).WriteDword("rt", 9));
  int32_t value = 0;
  // QueryValue takes the buffer size in bytes: 4 for an int32_t.
  uint32_t byteCount = sizeof value;
  EXPECT_TRUE(CSettingsKey("GUI").QueryValue("rt", &value, byteCount));
  EXPECT_EQ(value, 9);
}

TEST(SettingsDatabaseTest, WriterReplacesAGarbageFileAndAnEarlierCopyIsNeverOverwritten) {
  WriteFile(SettingsDatabasePath(), "first garbage, long enough to be no database at all.....");
  // This first write finds the garbage, sets it aside and writes /a into a fresh database.
  ASSERT_TRUE(CSettingsKey("opened", true, SettingsHive::kCurrentUser).WriteString("0", "/a"));
  WriteFile(SettingsDatabasePath(), "second garbage, long enough to be no database at all....");
  // Removes the fresh database's log and shared-memory files, so the second garbage file stands
  // alone as the first one did.
  fs::remove(SettingsDatabasePath() + "-wal");
  fs::remove(SettingsDatabasePath() + "-shm");
  ASSERT_TRUE(CSettingsKey("opened", true, SettingsHive::kCurrentUser).WriteString("0", "/b"));

  const std::vector<fs::path> aside = BrokenCopies();
  ASSERT_EQ(aside.size(), 2u);
  // The contents are sorted so the check does not depend on how the copies are named.
  std::vector<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_TRUE(contents[0].starts_with("first garbage"));
  EXPECT_TRUE(contents[1].starts_with("second garbage"));
  std::string text;
  EXPECT_TRUE(CSettingsKey("opened").ReadString("0", text));
  // /a was overwritten along with the fresh database by the second garbage, so only /b is there.
  EXPECT_EQ(text, "/b");
}

TEST(SettingsDatabaseTest, DatabaseWithDamagedPagesIsSetAside) {
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    for (int slot = 0; slot < 5; ++slot) {
      ASSERT_TRUE(key.WriteString(std::to_string(slot), "/some/log/file.pmlog"));
    }
  }
  ExecuteSql("PRAGMA wal_checkpoint(TRUNCATE)");  // everything into the main file
  const std::string healthy = ReadFile(SettingsDatabasePath());
  // More than 8192 bytes means at least three 4096-byte pages, so the fill below spoils at least
  // two of them and leaves the first page, with the file header, intact.
  ASSERT_GT(healthy.size(), 8192u);
  std::string damaged = healthy;
  std::fill(damaged.begin() + 4096, damaged.end(), '\xff');  // every page after the header's
  WriteFile(SettingsDatabasePath(), damaged);

  std::string text = "stale";
  // A failed read clears the output string, so the stale text becomes empty.
  EXPECT_FALSE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, "");
  ASSERT_EQ(BrokenCopies().size(), 1u);
  // The set-aside copy keeps the damaged bytes unchanged.
  EXPECT_EQ(ReadFile(BrokenCopies()[0]), damaged);
  // Once the damaged file is aside, a writer creates a fresh database.
  EXPECT_TRUE(CSettingsKey("opened", true, SettingsHive::kCurrentUser).WriteString("0", "/new"));
}

TEST(SettingsDatabaseTest, SoundOrEmptyFilesAreNeverSetAside) {
  WriteFile(SettingsDatabasePath(), "");  // an empty file is an empty database
  EXPECT_FALSE(IsBrokenDatabase(SettingsDatabasePath()));
  // The empty database holds no keys yet, and reading it does not set it aside.
  EXPECT_FALSE(CSettingsKey("GUI").HoldsKey());
  EXPECT_TRUE(CSettingsKey("GUI", true, SettingsHive::kCurrentUser).WriteDword("rt", 1));
  // A working database is not moved even when asked directly: SetAsideBrokenDatabase returns false
  // and no copy appears.
  EXPECT_FALSE(SetAsideBrokenDatabase(SettingsDatabasePath()));
  EXPECT_TRUE(BrokenCopies().empty());
  EXPECT_TRUE(CSettingsKey("GUI").HoldsKey());
}

// Fills the database, folds its log in and then spoils every page after the first: opening it
// still works, the damage shows only when a table is touched.
std::string DamageEveryPageButTheFirst() {
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    for (int slot = 0; slot < 5; ++slot) {
      EXPECT_TRUE(key.WriteString(std::to_string(slot), "/some/log/file.pmlog"));
    }
  }
  ExecuteSql("PRAGMA wal_checkpoint(TRUNCATE)");
  std::string damaged = ReadFile(SettingsDatabasePath());
  // EXPECT is used rather than ASSERT, because gtest's ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_GT(damaged.size(), 8192u);
  // The first 4096 bytes stay, so the store can still open the file. Every later byte becomes
  // 0xff.
  std::fill(damaged.begin() + 4096, damaged.end(), '\xff');
  WriteFile(SettingsDatabasePath(), damaged);
  return damaged;
}

TEST(SettingsDatabaseTest, FirstWriteThatFindsTheDamageIsMadeOnTheFreshDatabase) {
  const std::string damaged = DamageEveryPageButTheFirst();
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    // The key is opened on the damaged file. The write that then meets the damage must land in the
    // fresh database that replaces it.
    EXPECT_TRUE(key.WriteString("0", "/new.pmlog"));
  }
  std::string text;
  EXPECT_TRUE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, "/new.pmlog");
  ASSERT_EQ(BrokenCopies().size(), 1u);
  EXPECT_EQ(ReadFile(BrokenCopies()[0]), damaged);
}

TEST(SettingsDatabaseTest, RecentFileAddedWhenTheDamageIsFoundIsKept) {
  DamageEveryPageButTheFirst();
  // Adding a recent file is the first touch of the damaged tables. The entry must end up in slot 0
  // of the fresh database.
  EXPECT_TRUE(TryAddRecentFile("/first/after/damage.pmlog"));
  EXPECT_EQ(ReadRecentFileSlot(0), "/first/after/damage.pmlog");
  // Exactly one copy: the damage was set aside once, not on each of the calls that followed.
  EXPECT_EQ(BrokenCopies().size(), 1u);
}

TEST(SettingsDatabaseTest, WriteThroughAKeyOpenedBeforeTheDamageIsNotLost) {
  // This key is opened on the healthy database before the file is damaged underneath it.
  CSettingsKey key("GUI", true, SettingsHive::kCurrentUser);
  ASSERT_TRUE(key.HoldsKey());
  DamageEveryPageButTheFirst();
  // The write through the older key still reaches the fresh database and is read back through a
  // new key.
  EXPECT_TRUE(key.WriteDword("rt", 7));
  uint32_t value = 0;
  uint32_t size = sizeof value;
  EXPECT_TRUE(CSettingsKey("GUI").QueryValue("rt", &value, size));
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(BrokenCopies().size(), 1u);
}

// Runs `check` as another user when this is the superuser (whom permissions do not bind), in
// this process otherwise.
bool HoldsAsAnotherUser(const std::function<bool()>& check) {
  // A non-superuser is already bound by the permissions, so the check runs in this process.
  if (geteuid() != 0) {
    return check();
  }
  // The other user must be able to reach the settings folder.
  const fs::path folder = fs::path(SettingsDatabasePath()).parent_path();
  // Every ancestor below the root gets search permission for others, so the dropped user can walk
  // down to the settings folder. The root itself is left as it is.
  for (fs::path part = folder.parent_path(); part != part.root_path(); part = part.parent_path()) {
    fs::permissions(part, fs::perms::others_exec, fs::perm_options::add);
  }
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // Supplementary groups and the group id are set before the user id, because once the user id
    // is dropped the process may no longer change its groups. Any failure exits with 2, which the
    // parent counts as a failed check.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(2);
    }
    // _exit skips the forked copy's atexit handlers and gtest teardown, leaving the parent alone
    // to report.
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  // Returns true only if the fork worked, the child ended normally and it reported success. A
  // failed fork gives -1, so the result is false.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Runs `check` where the settings folder cannot be written: as another user when this is the
// superuser (whom permissions do not bind), in this process otherwise.
bool HoldsWhereTheFolderIsReadOnly(const std::function<bool()>& check) {
  const fs::path folder = fs::path(SettingsDatabasePath()).parent_path();
  // Gives everyone read and search on the folder, and write to no one.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const bool held = HoldsAsAnotherUser(check);
  // Gives the owner write back afterwards so the folder's contents can be removed at test end.
  // Group and others stay read-only.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  return held;
}

TEST(SettingsDatabaseTest, UnreadableFileIsLeftAlone) {
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(key.WriteString("0", "/kept.pmlog"));
  }
  const fs::path folder = fs::path(SettingsDatabasePath()).parent_path();
  // Neither the owner nor anyone else except the superuser may read or write the database now.
  fs::permissions(SettingsDatabasePath(), fs::perms::none);
  // Others may now create files in the folder, so moving the file aside or making a fresh one
  // would be possible. The check shows that neither happens.
  fs::permissions(folder, fs::perms::others_all, fs::perm_options::add);
  EXPECT_TRUE(HoldsAsAnotherUser([] {
    std::string text;
    const bool unread = !CSettingsKey("opened").ReadString("0", text);
    const bool unwritten =
        !CSettingsKey("opened", true, SettingsHive::kCurrentUser).WriteString("0", "/other.pmlog");
    return unread && unwritten && BrokenCopies().empty() && fs::exists(SettingsDatabasePath());
  }));
  // Restores the folder and the owner's access so the value written earlier can be read back.
  fs::permissions(folder, fs::perms::others_all, fs::perm_options::remove);
  fs::permissions(SettingsDatabasePath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(BrokenCopies().empty());
  EXPECT_EQ(ReadRecentFileSlot(0), "/kept.pmlog");
}

TEST(SettingsDatabaseTest, ClosingFoldsTheLogInAndRemovesItsFiles) {
  EXPECT_TRUE(CloseSettingsStore());  // nothing stored yet: nothing to do, nothing made
  EXPECT_FALSE(fs::exists(SettingsDatabasePath()));
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(key.WriteString("0", "/kept.pmlog"));
  }
  // A write leaves the write-ahead log beside the database until the store is closed.
  ASSERT_TRUE(fs::exists(SettingsDatabasePath() + "-wal"));
  EXPECT_TRUE(CloseSettingsStore());
  EXPECT_FALSE(fs::exists(SettingsDatabasePath() + "-wal"));
  EXPECT_FALSE(fs::exists(SettingsDatabasePath() + "-shm"));
  // Everything is in the database itself now, and the store goes on working.
  EXPECT_EQ(QueryColumn("SELECT value FROM settings WHERE name = '0'"),
            std::vector<std::string>{"/kept.pmlog"});
  // The store reopens after closing: the new entry takes slot 0 and pushes /kept.pmlog to slot 1.
  EXPECT_TRUE(TryAddRecentFile("/next.pmlog"));
  EXPECT_EQ(ReadRecentFileSlot(1), "/kept.pmlog");
}

TEST(SettingsDatabaseTest, ClosingFoldsNothingIntoADamagedDatabase) {
  const std::string damaged = DamageEveryPageButTheFirst();
  // A log file that is not a valid log either, to show that closing leaves it alone too.
  WriteFile(SettingsDatabasePath() + "-wal", "not a log either");
  // Closing reports failure, and both files keep their bytes.
  EXPECT_FALSE(CloseSettingsStore());
  EXPECT_EQ(ReadFile(SettingsDatabasePath()), damaged);
  EXPECT_EQ(ReadFile(SettingsDatabasePath() + "-wal"), "not a log either");
}

TEST(SettingsDatabaseTest, ReadOnlyFolderWithoutSharedMemoryFileIsStillRead) {
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(key.WriteString("0", "/kept.pmlog"));
  }
  // The log is folded in and both side files removed. A reader must then open the database with no
  // -shm file present, and none can be created in the read-only folder.
  ExecuteSql("PRAGMA wal_checkpoint(TRUNCATE)");
  fs::remove(SettingsDatabasePath() + "-shm");
  fs::remove(SettingsDatabasePath() + "-wal");
  EXPECT_TRUE(HoldsWhereTheFolderIsReadOnly([] {
    std::string text;
    const bool read = CSettingsKey("opened").ReadString("0", text) && text == "/kept.pmlog";
    // Nothing can be written there, and trying must not harm the stored settings.
    const bool refused =
        !CSettingsKey("opened", true, SettingsHive::kCurrentUser).WriteString("0", "/other.pmlog");
    // ReadRecentFileSlot goes through the same store and must still see the stored value after the
    // refused write.
    return read && refused && ReadRecentFileSlot(0) == "/kept.pmlog";
  }));
  // Back in the test's own process, the value is still there.
  EXPECT_EQ(ReadRecentFileSlot(0), "/kept.pmlog");
  EXPECT_TRUE(BrokenCopies().empty());
}

}  // namespace
}  // namespace pelmora
