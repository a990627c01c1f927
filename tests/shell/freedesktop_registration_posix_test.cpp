/*
 * Tests RegisterLogFileTypeFor and ApplyFreedesktopAssociation against a temporary XDG home. They
 * check the desktop entry, the mime package, the icons, the mimeapps.list default and, where the
 * tools are installed, the rebuilt caches. Most checks compare file stamps taken by StampsBelow
 * before and after a run: ChangedFiles reports paths that were added, removed or restamped, so a
 * test can show that a second run rewrites nothing, or only one file. LeftoverTemporaries collects
 * hidden files to show that failed or interrupted writes leave no temporary behind. The
 * k-constants are paths relative to the home root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "shell/file_association.h"
#include "shell/freedesktop_registration.h"
#include "shell/helper_program.h"
#include "shell/log_file_type.h"
#include "shell/open_command.h"
#include "shell/temp_xdg_home.h"

namespace pelmora {
namespace {

using test::ReadText;
using test::StampsBelow;
using test::TempXdgHome;
using test::WriteText;

constexpr char kExe[] = "/opt/Pelmora Apps/pelmoralog";
constexpr char kDesktop[] = "data/applications/pelmoralog.desktop";
constexpr char kPackage[] = "data/mime/packages/pelmoralog.xml";
constexpr char kMimeapps[] = "config/mimeapps.list";

// The first loop catches new paths and changed stamps, and the second catches removed paths.
std::set<std::string> ChangedFiles(const std::map<std::string, test::FileStamp>& before,
                                   const std::map<std::string, test::FileStamp>& after) {
  std::set<std::string> changed;
  for (const auto& [path, stamp] : after) {
    const auto old = before.find(path);
    if (old == before.end() || !(old->second == stamp)) {
      changed.insert(path);
    }
  }
  for (const auto& [path, stamp] : before) {
    if (!after.count(path)) {
      changed.insert(path);
    }
  }
  return changed;
}

// Temporary files that a write left behind: hidden files nobody else creates in these folders.
std::set<std::string> LeftoverTemporaries(const std::string& root) {
  std::set<std::string> leftovers;
  for (const auto& [path, stamp] : StampsBelow(root)) {
    // A leading dot in the file name marks a temporary.
    if (std::filesystem::path(path).filename().string().front() == '.') {
      leftovers.insert(path);
    }
  }
  return leftovers;
}

TEST(FreedesktopRegistration, WritesTypeDesktopEntryIconsAndDefault) {
  const TempXdgHome home;
  RegisterLogFileTypeFor(kExe);
  const auto files = StampsBelow(home.Root());
  for (const char* path :
       {kDesktop, kPackage, kMimeapps, "data/icons/hicolor/scalable/apps/pelmoralog.svg",
        "data/icons/hicolor/16x16/apps/pelmoralog.png",
        "data/icons/hicolor/256x256/apps/pelmoralog.png"}) {
    EXPECT_TRUE(files.count(path)) << path;
  }
  const std::string entry = ReadText(home.Root() + "/" + kDesktop);
  // The program path has a blank, so Exec quotes it.
  EXPECT_NE(entry.find("\nExec=\"/opt/Pelmora Apps/pelmoralog\" %f\n"), std::string::npos);
  EXPECT_NE(ReadText(home.Root() + "/" + kPackage).find("PelmoraLog.Document"), std::string::npos);
  // In a fresh home the file holds only this one default.
  EXPECT_EQ(ReadText(home.Root() + "/" + kMimeapps),
            "[Default Applications]\napplication/x-pelmoralog=pelmoralog.desktop\n");
  const std::string png = ReadText(home.Root() + "/data/icons/hicolor/48x48/apps/pelmoralog.png");
  // The first eight bytes must be the PNG signature, which shows the 48x48 icon is a PNG file.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_TRUE(LeftoverTemporaries(home.Root()).empty());

  // These checks depend on outside tools, so they run only when FindProgram finds them.
  if (FindProgram("update-mime-database")) {
    EXPECT_TRUE(files.count("data/mime/application/x-pelmoralog.xml"));
  }
  if (FindProgram("update-desktop-database")) {
    EXPECT_NE(ReadText(home.DataHome() + "/applications/mimeinfo.cache")
                  .find("application/x-pelmoralog=pelmoralog.desktop;"),
              std::string::npos);
  }
  if (const auto validator = FindProgram("desktop-file-validate")) {
    // The written entry must pass desktop-file-validate.
    EXPECT_TRUE(RunQuietly(*validator, {home.Root() + "/" + kDesktop}));
  }
}

TEST(FreedesktopRegistration, SecondRunWithNothingChangedRewritesNothing) {
  const TempXdgHome home;
  RegisterLogFileTypeFor(kExe);
  const auto before = StampsBelow(home.Root());
  ASSERT_FALSE(before.empty());
  RegisterLogFileTypeFor(kExe);
  // The caches are files too: their stamps show they were not rebuilt either.
  EXPECT_EQ(ChangedFiles(before, StampsBelow(home.Root())), std::set<std::string>{});
}

TEST(FreedesktopRegistration, MovedProgramRewritesOnlyTheDesktopEntry) {
  const TempXdgHome home;
  RegisterLogFileTypeFor(kExe);
  const auto before = StampsBelow(home.Root());
  // The second run names a different program path.
  RegisterLogFileTypeFor("/usr/local/bin/pelmoralog");
  auto changed = ChangedFiles(before, StampsBelow(home.Root()));
  changed.erase("data/applications/mimeinfo.cache");  // its refresh is expected
  EXPECT_EQ(changed, std::set<std::string>{kDesktop});
  // This path has no blanks, so Exec leaves it bare.
  EXPECT_NE(ReadText(home.Root() + "/" + kDesktop).find("\nExec=/usr/local/bin/pelmoralog %f\n"),
            std::string::npos);
}

TEST(FreedesktopRegistration, MissingCompiledTypeIsRebuiltWithoutRewritingThePackage) {
  if (!FindProgram("update-mime-database")) {
    GTEST_SKIP() << "update-mime-database is not installed";
  }
  const TempXdgHome home;
  RegisterLogFileTypeFor(kExe);
  const std::string compiled = home.DataHome() + "/mime/application/x-pelmoralog.xml";
  // Only the compiled type is deleted, so the next run must rebuild it while the package file's
  // stamp stays the same.
  ASSERT_EQ(unlink(compiled.c_str()), 0);
  const auto before = StampsBelow(home.Root());
  RegisterLogFileTypeFor(kExe);
  EXPECT_TRUE(std::filesystem::exists(compiled));
  EXPECT_EQ(StampsBelow(home.Root()).at(kPackage), before.at(kPackage));
}

TEST(FreedesktopRegistration, EveryOtherLineOfMimeappsListSurvives) {
  const TempXdgHome home;
  const std::string list =
      "# hand-made\n[Default Applications]\ntext/plain=editor.desktop\n"
      "application/x-pelmoralog=other.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n";
  WriteText(home.ConfigHome() + "/mimeapps.list", list);
  // A mode other than the default, so that the check below shows it was kept.
  ASSERT_EQ(chmod((home.ConfigHome() + "/mimeapps.list").c_str(), 0600), 0);
  RegisterLogFileTypeFor(kExe);
  std::string expected = list;
  // 13 is the length of "other.desktop". Only that value is swapped, so every other byte must stay
  // as it was.
  expected.replace(expected.find("other.desktop"), 13, "pelmoralog.desktop");
  EXPECT_EQ(ReadText(home.ConfigHome() + "/mimeapps.list"), expected);
  struct stat info {};
  ASSERT_EQ(stat((home.ConfigHome() + "/mimeapps.list").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // the user's own permissions are kept
}

TEST(FreedesktopRegistration, LinkedMimeappsListStaysALink) {
  const TempXdgHome home;
  const std::string target = home.Root() + "/dotfiles/mimeapps.list";
  WriteText(target, "[Added Associations]\ntext/plain=editor.desktop;\n");
  std::filesystem::create_directories(home.ConfigHome());
  // mimeapps.list is a symbolic link to a file elsewhere. The update must write through the link
  // to its target and must not replace the link with a file.
  std::filesystem::create_symlink(target, home.ConfigHome() + "/mimeapps.list");
  RegisterLogFileTypeFor(kExe);
  EXPECT_TRUE(std::filesystem::is_symlink(home.ConfigHome() + "/mimeapps.list"));
  EXPECT_NE(ReadText(target).find("application/x-pelmoralog=pelmoralog.desktop"),
            std::string::npos);
  EXPECT_NE(ReadText(target).find("text/plain=editor.desktop;"), std::string::npos);
}

TEST(FreedesktopRegistration, UnreadableMimeappsListIsLeftAlone) {
  const TempXdgHome home;
  // A directory at that path cannot be read as a list; registration goes on and still writes the
  // desktop entry.
  std::filesystem::create_directories(home.ConfigHome() + "/mimeapps.list");  // not a file
  RegisterLogFileTypeFor(kExe);
  EXPECT_TRUE(std::filesystem::is_directory(home.ConfigHome() + "/mimeapps.list"));
  EXPECT_TRUE(std::filesystem::exists(home.Root() + "/" + kDesktop));
}

TEST(FreedesktopRegistration, UnwritableFoldersFailSilentlyWithoutPartialFiles) {
  const TempXdgHome home;
  // A file where each base folder should be: nothing can be created below it, even by root.
  WriteText(home.DataHome(), "not a folder");
  WriteText(home.ConfigHome(), "not a folder");
  const auto before = StampsBelow(home.Root());
  RegisterLogFileTypeFor(kExe);
  // Equal stamps before and after mean that no file appeared, whether complete, partial or
  // temporary.
  EXPECT_EQ(ChangedFiles(before, StampsBelow(home.Root())), std::set<std::string>{});
}

TEST(FreedesktopRegistration, OneUnwritableFolderDoesNotStopTheOthers) {
  const TempXdgHome home;
  // A file blocks only the applications folder, so only the desktop entry fails.
  WriteText(home.DataHome() + "/applications", "not a folder");
  RegisterLogFileTypeFor(kExe);
  const auto files = StampsBelow(home.Root());
  EXPECT_TRUE(files.count(kPackage));
  EXPECT_TRUE(files.count("data/icons/hicolor/64x64/apps/pelmoralog.png"));
  // No desktop entry, so no default naming one.
  EXPECT_FALSE(files.count(kMimeapps));
  EXPECT_TRUE(LeftoverTemporaries(home.Root()).empty());
}

TEST(FreedesktopRegistration, RelativeDataHomeIsIgnored) {
  const TempXdgHome home;
  // A relative XDG_DATA_HOME is ignored, and .local/share below the home root is used instead.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  RegisterLogFileTypeFor(kExe);
  EXPECT_TRUE(
      std::filesystem::exists(home.Root() + "/.local/share/applications/pelmoralog.desktop"));
}

TEST(FreedesktopRegistration, PathWithoutDesktopFormWritesNoDesktopEntry) {
  const TempXdgHome home;
  // Invalid UTF-8 cannot go into a desktop entry, so that entry and the default naming it are
  // skipped while the mime package is still written.
  RegisterLogFileTypeFor("/opt/\xff\xfe/pelmoralog");
  const auto files = StampsBelow(home.Root());
  EXPECT_TRUE(files.count(kPackage));
  EXPECT_FALSE(files.count(kDesktop));
  EXPECT_FALSE(files.count(kMimeapps));
}

TEST(FreedesktopRegistration, StartUpRegistersTheRunningProgram) {
  const TempXdgHome home;
  const std::string self = RunningExecutablePath();
  ASSERT_FALSE(self.empty());
  // On Linux /proc/self/exe links to the running executable.
  EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe"));
  RegisterLogFileType();
  EXPECT_NE(ReadText(home.Root() + "/" + kDesktop).find("\nTryExec=" + self + "\n"),
            std::string::npos);
}

TEST(FreedesktopRegistration, FilesAreMadeWithTheUmasksPermissions) {
  const TempXdgHome home;
  // umask 077 masks out every group and other bit, so the files must end up with owner bits only;
  // the old mask is restored straight after.
  const mode_t saved = umask(077);
  RegisterLogFileTypeFor(kExe);
  umask(saved);
  for (const char* path :
       {kDesktop, kPackage, kMimeapps, "data/icons/hicolor/48x48/apps/pelmoralog.png"}) {
    struct stat info {};
    ASSERT_EQ(stat((home.Root() + "/" + path).c_str(), &info), 0) << path;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
  }
}

TEST(FreedesktopRegistration, ReadOnlyMimeappsListIsLeftAloneAndTheFailureReported) {
  const TempXdgHome home;
  const std::string path = home.ConfigHome() + "/mimeapps.list";
  const std::string list = "[Default Applications]\ntext/plain=editor.desktop\n";
  WriteText(path, list);
  // The list is read-only; the update must neither change it nor swap in a new file, which the
  // inode check below shows.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  FileAssociation association;
  association.extension = "pmlog";
  association.documentClass = "PelmoraLog.Document";
  // OpenCommandFor builds the open command from the program path.
  association.openCommand = OpenCommandFor(kExe);
  EXPECT_FALSE(ApplyFreedesktopAssociation(association));
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // The same inode means the file was not replaced.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0444u);
  EXPECT_EQ(ReadText(path), list);
  // The rest of the association is made all the same.
  EXPECT_TRUE(std::filesystem::exists(home.Root() + "/" + kDesktop));
  EXPECT_TRUE(LeftoverTemporaries(home.Root()).empty());
}

TEST(FreedesktopRegistration, StaleTemporariesOfAKilledRunAreRemoved) {
  const TempXdgHome home;
  RegisterLogFileTypeFor(kExe);
  // Hidden names made of a dot, the target's name and a suffix, the form the temporaries take.
  const std::string entryTemporary = home.DataHome() + "/applications/.pelmoralog.desktop.Qw3rTy";
  const std::string listTemporary = home.ConfigHome() + "/.mimeapps.list.Zx9cVb";
  const std::string young = home.ConfigHome() + "/.mimeapps.list.Young1";
  for (const std::string& path : {entryTemporary, listTemporary, young}) {
    WriteText(path, "[Desktop");
  }
  for (const std::string& path : {entryTemporary, listTemporary}) {
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Moving both times back 61 seconds makes these two old enough to be removed; Young1 keeps its
    // fresh times and must survive.
    const timeval times[2] = {{info.st_atime - 61, 0}, {info.st_mtime - 61, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
  }
  RegisterLogFileTypeFor(kExe);  // nothing else to write: the clean-up still runs
  EXPECT_EQ(LeftoverTemporaries(home.Root()),
            std::set<std::string>{"config/.mimeapps.list.Young1"});
}

}  // namespace
}  // namespace pelmora
