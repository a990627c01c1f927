/*
 * Checks the recent-files list kept as values "0" to "4" under the "opened" key, with slot 0 the
 * newest. Adding a path puts it first and drops every earlier copy of it. Slots that are deleted
 * or hold something other than text read as empty and are squeezed out by the next add. Reading
 * never creates a key, and slots past the end of the list are not written at all.
 */
#include "settings/recent_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "settings/settings_key.h"

namespace pelmora {
namespace {

using Slots = std::array<std::string, kRecentFileSlots>;

// Stops at the first path the store refuses, naming it.
void AddAll(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    ASSERT_TRUE(TryAddRecentFile(path)) << path;
  }
}

// True when slot n exists at all (as a value of any type).
bool SlotExists(int slot) {
  uint32_t byteCount = 0;
  // A null buffer with a zero byte count only asks whether the value exists; this holds for a
  // value of any type.
  return CSettingsKey("opened").QueryValue(std::to_string(slot), nullptr, byteCount);
}

TEST(RecentFilesTest, FreshProfileHasNoEntriesAndReadingCreatesNothing) {
  // Five empty strings, and neither "opened" nor the root is created by the reads.
  EXPECT_EQ(ReadRecentFileSlots(), Slots{});
  EXPECT_EQ(ReadRecentFileSlot(0), "");
  EXPECT_FALSE(CSettingsKey("opened").HoldsKey());
  EXPECT_FALSE(CSettingsKey("").HoldsKey());
}

TEST(RecentFilesTest, SixOpensKeepTheNewestFiveAndReopeningMovesToTheFront) {
  // Six adds into five slots push out A, the oldest.
  AddAll({"/l/A", "/l/B", "/l/C", "/l/D", "/l/E", "/l/F"});
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/F", "/l/E", "/l/D", "/l/C", "/l/B"}));
  // C leaves slot 3 for the front; F, E and D move down one place into its room and B stays last.
  AddAll({"/l/C"});
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/C", "/l/F", "/l/E", "/l/D", "/l/B"}));
  EXPECT_EQ(ReadRecentFileSlot(1), "/l/F");
}

TEST(RecentFilesTest, ReopeningTheNewestChangesNothingAndLeavesNoGap) {
  // Re-adding B, already in slot 0, leaves B A; slots 2 to 4 are not even written as empty values.
  AddAll({"/l/A", "/l/B", "/l/B"});
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/B", "/l/A", "", "", ""}));
  EXPECT_FALSE(SlotExists(2));
  EXPECT_FALSE(SlotExists(4));
}

TEST(RecentFilesTest, PathsDifferingInCaseAreTwoEntries) {
  // Paths are compared byte for byte, so a change of case makes a second entry.
  AddAll({"/logs/Mail.pmlog", "/logs/mail.pmlog"});
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/logs/mail.pmlog", "/logs/Mail.pmlog", "", "", ""}));
}

TEST(RecentFilesTest, MissingFileIsRecordedLikeAnyOther) {
  AddAll({"/l/A", "/does/not/exist.pmlog"});
  EXPECT_EQ(ReadRecentFileSlot(0), "/does/not/exist.pmlog");
}

TEST(RecentFilesTest, SlotDeletedFromOutsideGivesTheEmptyPathWhichIsStoredFirst) {
  AddAll({"/l/A", "/l/B", "/l/C", "/l/D", "/l/E"});  // E D C B A
  ASSERT_TRUE(CSettingsKey("opened", true, SettingsHive::kCurrentUser).DeleteValue("2"));

  // Choosing the third item now reads the empty path, and opening it records it.
  const std::string chosen = ReadRecentFileSlot(2);
  EXPECT_EQ(chosen, "");
  // The missing slot 2 reads as the empty path, so it counts as the earlier copy and is dropped:
  // "" E D B A, with slot 0 now a real value.
  AddAll({chosen.c_str()});
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"", "/l/E", "/l/D", "/l/B", "/l/A"}));
  EXPECT_TRUE(SlotExists(0));

  // The next open closes that gap again.
  AddAll({"/l/F"});
  // The stored empty path in slot 0 is squeezed out like any other empty slot, and F takes the
  // front.
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/F", "/l/E", "/l/D", "/l/B", "/l/A"}));
}

TEST(RecentFilesTest, NonTextSlotCountsAsEmptyAndTheNextAddClosesTheGap) {
  AddAll({"/l/A", "/l/B", "/l/C"});  // C B A
  // A DWORD in slot 1 reads as the empty text.
  ASSERT_TRUE(CSettingsKey("opened", true, SettingsHive::kCurrentUser).WriteDword("1", 77));
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/C", "", "/l/A", "", ""}));
  // D goes first and C moves down; the empty slot 1 is dropped, A moves up to slot 2 and slot 3 is
  // not written.
  AddAll({"/l/D"});
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/D", "/l/C", "/l/A", "", ""}));
  EXPECT_FALSE(SlotExists(3));
}

TEST(RecentFilesTest, DuplicatesNotEqualToThePathAreKeptAsFound) {
  AddAll({"/l/A"});
  {
    CSettingsKey key("opened", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(key.WriteString("1", "/l/X"));
    ASSERT_TRUE(key.WriteString("2", "/l/X"));
  }
  AddAll({"/l/A"});
  // Adding A removes only copies of A, so both copies of X stay.
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/A", "/l/X", "/l/X", "", ""}));
  AddAll({"/l/X"});
  // Adding X removes both of its copies at once.
  EXPECT_EQ(ReadRecentFileSlots(), (Slots{"/l/X", "/l/A", "", "", ""}));
}

TEST(RecentFilesTest, SlotReadOutsideTheFiveIsEmpty) {
  AddAll({"/l/A"});
  // Both -1 and kRecentFileSlots fall outside slots 0 to 4.
  EXPECT_EQ(ReadRecentFileSlot(-1), "");
  EXPECT_EQ(ReadRecentFileSlot(kRecentFileSlots), "");
}

TEST(RecentFileLabelTest, PathWithoutSeparatorGetsNoLabel) {
  EXPECT_EQ(RecentFileLabel("relative.pmlog"), "");
  EXPECT_EQ(RecentFileLabel(""), "");
}

}  // namespace
}  // namespace pelmora
