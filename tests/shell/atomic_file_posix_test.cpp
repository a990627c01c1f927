// Replacing a file whole: the permissions it gets, files it must leave alone, edits of other
// programs it must not lose, and what an interrupted write leaves behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>

#include "shell/atomic_file.h"
#include "shell/temp_xdg_home.h"

namespace pelmora {
namespace {

using test::ReadText;
using test::TempXdgHome;
using test::WriteText;

// Sets the process's umask for the length of a scope.
class UmaskScope {
 public:
  // umask returns the previous mask, which is kept for the destructor to put back.
  explicit UmaskScope(mode_t mask) : saved_(umask(mask)) {}
  ~UmaskScope() { umask(saved_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t saved_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // Masks off the file type, keeping the permission bits along with the set-id and sticky bits.
  return info.st_mode & 07777;
}

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

void MakeOlder(const std::string& path, int seconds) {
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // Moves both the access and modification times back by the given number of seconds.
  const timeval times[2] = {{info.st_atime - seconds, 0}, {info.st_mtime - seconds, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

size_t FilesIn(const std::string& folder) {
  size_t count = 0;
  // Counts every entry, dot-files included, so a leftover temporary shows up.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++count;
  }
  return count;
}

TEST(AtomicFile, NewFileGetsWhatTheUmaskAllowsAndAReplacedOneKeepsItsMode) {
  const TempXdgHome home;
  const std::string path = home.Root() + "/made/new.txt";
  {
    const UmaskScope mask(077);
    ASSERT_EQ(UpdateFile(path, "one"), FileUpdate::kWritten);
    // Matches 0666 masked by the umask: 0666 & ~077 = 0600, and below, 0666 & ~002 = 0664.
    EXPECT_EQ(ModeOf(path), 0600u);
  }
  {
    const UmaskScope mask(002);
    const std::string second = home.Root() + "/made/second.txt";
    ASSERT_EQ(UpdateFile(second, "two"), FileUpdate::kWritten);
    EXPECT_EQ(ModeOf(second), 0664u);
    // The existing file keeps its own mode 0640 instead of taking the 0664 the umask would give.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(UpdateFile(path, "changed"), FileUpdate::kWritten);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(ReadText(path), "changed");
  }
}

TEST(AtomicFile, ReadOnlyFileIsNeverReplaced) {
  const TempXdgHome home;
  const std::string path = home.Root() + "/kept.txt";
  WriteText(path, "mine");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const ino_t inode = InodeOf(path);
  EXPECT_EQ(UpdateFile(path, "theirs"), FileUpdate::kFailed);
  EXPECT_EQ(ReadText(path), "mine");
  // An unchanged inode shows the file was neither renamed over nor recreated.
  EXPECT_EQ(InodeOf(path), inode);
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(FilesIn(home.Root()), 1u);  // no temporary left behind
  // Content it holds already needs no write, so that is no failure.
  EXPECT_EQ(UpdateFile(path, "mine"), FileUpdate::kUnchanged);
}

TEST(AtomicFile, EditMadeSinceTheReadIsKept) {
  const TempXdgHome home;
  const std::string path = home.Root() + "/list";
  WriteText(path, "before\n");
  const auto read = ReadFileContent(path);
  ASSERT_TRUE(read);
  WriteText(path, "before\nanother program's line\n");
  // ReplaceFile compares the file with the content read earlier and does not write when another
  // program changed it in between.
  EXPECT_EQ(ReplaceFile(path, *read, "before\nour line\n"), FileUpdate::kChangedMeanwhile);
  EXPECT_EQ(ReadText(path), "before\nanother program's line\n");
  EXPECT_EQ(FilesIn(home.Root()), 1u);

  // A file that appeared since it was read missing counts as a change too.
  const std::string fresh = home.Root() + "/fresh";
  const auto missing = ReadFileContent(fresh);
  ASSERT_TRUE(missing);
  ASSERT_FALSE(missing->exists);
  WriteText(fresh, "");
  EXPECT_EQ(ReplaceFile(fresh, *missing, "ours"), FileUpdate::kChangedMeanwhile);
  EXPECT_EQ(ReadText(fresh), "");

  // A fresh read taken after the other program's edit lets the replacement go through.
  const auto now = ReadFileContent(path);
  ASSERT_TRUE(now);
  EXPECT_EQ(ReplaceFile(path, *now, "ours\n"), FileUpdate::kWritten);
  EXPECT_EQ(ReadText(path), "ours\n");
}

TEST(AtomicFile, OnlyOldTemporariesOfTheSameNameAreRemoved) {
  const TempXdgHome home;
  const std::string folder = home.Root() + "/apps";
  const std::string stale = folder + "/.entry.desktop.Ab3dE9";
  const std::string young = folder + "/.entry.desktop.Xy7zQ1";
  const std::string otherName = folder + "/.other.desktop.Ab3dE9";
  const std::string notOurs = folder + "/.entry.desktop.orig~1";
  const std::string longer = folder + "/.entry.desktop.Ab3dE9x";
  // All five hold the same text, and all but young are made 120 seconds old, so only age and name
  // tell them apart.
  for (const std::string& path : {stale, young, otherName, notOurs, longer}) {
    WriteText(path, "left by a killed write");
  }
  for (const std::string& path : {stale, otherName, notOurs, longer}) {
    MakeOlder(path, 120);
  }
  ASSERT_EQ(UpdateFile(folder + "/entry.desktop", "[Desktop Entry]\n"), FileUpdate::kWritten);
  // Only stale is removed: it is old and has the form dot, target name, dot, six letters or
  // digits. young is too new, otherName belongs to another file, and notOurs and longer differ in
  // the suffix.
  EXPECT_FALSE(std::filesystem::exists(stale));
  for (const std::string& path : {young, otherName, notOurs, longer}) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  // Also when the file itself needs no write.
  WriteText(stale, "again");
  MakeOlder(stale, 120);
  ASSERT_EQ(UpdateFile(folder + "/entry.desktop", "[Desktop Entry]\n"), FileUpdate::kUnchanged);
  EXPECT_FALSE(std::filesystem::exists(stale));
}

}  // namespace
}  // namespace pelmora
