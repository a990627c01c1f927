/*
 * Tests FlagHistory, the bounded stack of flag snapshots that undo pops from. Each level is a
 * FlagSnapshot holding the flags, the steps, the record count and the command name. Push drops the
 * oldest levels once either the level count or the byte bound is passed, and Pop returns the
 * newest first. DropFrom cuts records at or past a count out of every stored level.
 */
#include "session/flag_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

// Every other record of the first 65,536: a group stored as an 8 KiB bitmap.
FlagSnapshot Scattered(const std::string& command) {
  // Indices 0, 2, ..., 65534: 32,768 flags.
  std::vector<uint32_t> indices;
  for (uint32_t i = 0; i < 65536; i += 2) {
    indices.push_back(i);
  }
  FlagSnapshot snapshot;
  snapshot.flags.Merge(indices);
  snapshot.steps = {{FlagOperation::kFlag, 6, "spam"}};
  snapshot.recordCount = 65536;
  snapshot.command = command;
  return snapshot;
}

std::vector<std::string> PopAll(FlagHistory& history) {
  std::vector<std::string> commands;
  // Pop returns an empty optional once no level is left, which ends the loop; commands come out
  // newest first.
  while (std::optional<FlagSnapshot> level = history.Pop()) {
    commands.push_back(level->command);
  }
  return commands;
}

TEST(FlagHistory, TheOldestLevelFallsAwayFirstByCountAndByMemory) {
  // With room for two levels, pushing a, b and c drops a; popping everything brings the memory
  // count back to zero.
  FlagHistory byCount(2, FlagHistory::kDefaultBytes);
  for (const char* command : {"a", "b", "c"}) {
    byCount.Push(Scattered(command));
  }
  EXPECT_EQ(PopAll(byCount), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(byCount.MemoryBytes(), 0u);

  const std::size_t level = Scattered("x").flags.MemoryBytes();
  ASSERT_GE(level, 8192u);
  // The bound holds two and a half levels, so the third push must drop the oldest, leaving two
  // levels under the bound.
  FlagHistory byMemory(32, level * 2 + level / 2);
  for (const char* command : {"a", "b", "c"}) {
    byMemory.Push(Scattered(command));
  }
  EXPECT_EQ(byMemory.Levels(), 2u);
  EXPECT_LE(byMemory.MemoryBytes(), level * 2 + level / 2);
  EXPECT_EQ(PopAll(byMemory), (std::vector<std::string>{"c", "b"}));
}

TEST(FlagHistory, ALevelLargerThanTheBoundEndsTheHistory) {
  // 4096 bytes is below one Scattered level, asserted above to be at least 8192, so the large push
  // empties the history instead of keeping "small" beneath it.
  FlagHistory history(32, 4096);
  FlagSnapshot small;
  small.command = "small";
  history.Push(small);
  history.Push(Scattered("large"));
  // Undo must not skip the large command and land before it.
  EXPECT_TRUE(history.Empty());
  // A snapshot with no flags fits again after the history was emptied, so it becomes the only
  // level.
  history.Push(small);
  EXPECT_EQ(history.Levels(), 1u);
}

TEST(FlagHistory, RecordsCutFromTheLogLeaveEveryLevel) {
  FlagHistory history;
  history.Push(Scattered("a"));
  FlagSnapshot few;
  few.flags.Merge({1, 5});
  few.recordCount = 10;
  history.Push(std::move(few));
  const std::size_t before = history.MemoryBytes();
  // Records 4 and up are cut: the newest level {1, 5} becomes {1}, the oldest keeps only 0 and 2,
  // and both record counts become 4.
  history.DropFrom(4);
  EXPECT_LT(history.MemoryBytes(), before);
  std::optional<FlagSnapshot> newest = history.Pop();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->flags.Indices(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(newest->recordCount, 4u);
  std::optional<FlagSnapshot> oldest = history.Pop();
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->flags.Indices(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(oldest->recordCount, 4u);
}

}  // namespace
}  // namespace pelmora
