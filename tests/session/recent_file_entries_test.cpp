#include "session/recent_file_entries.h"

#include <gtest/gtest.h>

#include "session/absolute_path.h"
#include "settings/recent_files.h"

namespace pelmora {
namespace {

TEST(RecentFileEntries, AFreshStoreHasNoEntries) {
  EXPECT_TRUE(RecentFileEntries().empty());
  EXPECT_EQ(RecentFilePath(0), "");
}

TEST(RecentFileEntries, EntriesFollowTheStoreAsItIsNow) {
  ASSERT_TRUE(RememberRecentFile(AbsolutePath("old.pmlog")));
  ASSERT_TRUE(TryAddRecentFile("no-directory.pmlog"));  // stored as typed by another program
  ASSERT_TRUE(RememberRecentFile(AbsolutePath("new.pmlog")));
  std::vector<RecentFileEntry> entries = RecentFileEntries();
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
  EXPECT_EQ(RecentFilePath(entries[2].slot), AbsolutePath("old.pmlog"));
}

TEST(RecentFileEntries, ARelativePathIsStoredAbsolute) {
  ASSERT_TRUE(RememberRecentFile("logs/../today.pmlog"));
  const std::string stored = RecentFilePath(0);
  EXPECT_EQ(stored, AbsolutePath("today.pmlog"));
  EXPECT_NE(stored, "today.pmlog");
  EXPECT_EQ(stored.find(".."), std::string::npos);
}

}  // namespace
}  // namespace pelmora
