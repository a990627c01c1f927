/*
 * Checks the recent-files list as it reads the settings store: which slots become entries, how
 * each is labelled, and how a stored value is split back into paths. RememberRecentFile and
 * RememberRecentSet store absolute paths with the newest in slot 0, while TryAddRecentFile stores
 * text as given. RecentFileEntries is read again after each change, so it reflects the store at
 * the time of the call.
 */
#include "session/recent_file_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/absolute_path.h"
#include "settings/recent_files.h"

namespace pelmora {
namespace {

TEST(RecentFileEntries, AFreshStoreHasNoEntries) {
  // An empty slot reads back as an empty string, and nothing is listed.
  EXPECT_TRUE(RecentFileEntries().empty());
  EXPECT_EQ(RecentFilePath(0), "");
}

TEST(RecentFileEntries, EntriesFollowTheStoreAsItIsNow) {
  ASSERT_TRUE(RememberRecentFile(AbsolutePath("old.pmlog")));
  ASSERT_TRUE(TryAddRecentFile("no-directory.pmlog"));  // stored as typed by another program
  ASSERT_TRUE(RememberRecentFile(AbsolutePath("new.pmlog")));
  std::vector<RecentFileEntry> entries = RecentFileEntries();
  // Three slots are filled but only two become entries: slot 1 is skipped, and the remaining slot
  // numbers are kept rather than renumbered.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].slot, 0);
  EXPECT_EQ(entries[0].label, "new.pmlog");
  EXPECT_EQ(entries[1].slot, 2);  // slot 1 has no directory and no item
  EXPECT_EQ(entries[1].label, "old.pmlog");
  // Another running copy adds a file: the next look shows it.
  ASSERT_TRUE(RememberRecentFile(AbsolutePath("other.pmlog")));
  entries = RecentFileEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, "other.pmlog");
  // Each entry's slot leads back through RecentFilePath to the absolute path it was stored with.
  EXPECT_EQ(RecentFilePath(entries[2].slot), AbsolutePath("old.pmlog"));
}

TEST(RecentFileEntries, ARelativePathIsStoredAbsolute) {
  ASSERT_TRUE(RememberRecentFile("logs/../today.pmlog"));
  const std::string stored = RecentFilePath(0);
  EXPECT_EQ(stored, AbsolutePath("today.pmlog"));
  EXPECT_NE(stored, "today.pmlog");
  EXPECT_EQ(stored.find(".."), std::string::npos);
}

TEST(RecentFileEntries, SetsAndFoldersAreOneEntryEach) {
  ASSERT_TRUE(RememberRecentSet({"Günlük-1.pmlog", "logs/Журнал.pmlog", "c.pmlog"}));
  ASSERT_TRUE(RememberRecentSet({"Günlükler"}));
  ASSERT_TRUE(RememberRecentFile("single.pmlog"));
  const std::vector<RecentFileEntry> entries = RecentFileEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, "single.pmlog");
  EXPECT_EQ(entries[1].label, "Günlükler (folder)");
  EXPECT_EQ(entries[2].label, "Günlük-1.pmlog and 2 more");

  // RecentEntryOf turns a stored slot value back into its paths; several is set for a folder as
  // well as for a set, but not for one file.
  const RecentEntry single = RecentEntryOf(RecentFilePath(0));
  EXPECT_FALSE(single.several);
  EXPECT_EQ(single.paths, std::vector<std::string>{AbsolutePath("single.pmlog")});
  const RecentEntry folder = RecentEntryOf(RecentFilePath(1));
  EXPECT_TRUE(folder.several);
  EXPECT_EQ(folder.paths, std::vector<std::string>{AbsolutePath("Günlükler")});
  const RecentEntry set = RecentEntryOf(RecentFilePath(2));
  EXPECT_TRUE(set.several);
  EXPECT_EQ(set.paths,
            (std::vector<std::string>{AbsolutePath("Günlük-1.pmlog"),
                                      AbsolutePath("logs/Журнал.pmlog"), AbsolutePath("c.pmlog")}));
  // The same set again moves up instead of taking a second slot.
  ASSERT_TRUE(RememberRecentSet({"Günlük-1.pmlog", "logs/Журнал.pmlog", "c.pmlog"}));
  EXPECT_EQ(RecentFileEntries().size(), 3u);
  EXPECT_EQ(RecentFileEntries()[0].label, "Günlük-1.pmlog and 2 more");

  EXPECT_TRUE(RecentEntryOf("").paths.empty());
  // A value holding only line breaks is not read as several paths.
  EXPECT_FALSE(RecentEntryOf("\n\n").several);
}

}  // namespace
}  // namespace pelmora
