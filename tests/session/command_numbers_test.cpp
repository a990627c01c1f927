// Every menu command has a number of its own: a number shared with another command, a recent
// file or an encoding would run the wrong one in a window that dispatches by number.

#include <gtest/gtest.h>

#include <set>

#include "session/command_table.h"
#include "session/encoding_menu.h"

namespace pelmora {
namespace {

TEST(CommandNumbers, NoCommandSharesItsNumberWithAnotherRecentFileOrEncoding) {
  std::set<int> seen;
  for (const EncodingMenuItem& item : EncodingMenuItems()) {
    EXPECT_TRUE(seen.insert(item.id).second) << item.label;
  }
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_TRUE(seen.insert(command::kFirstRecentFile + slot).second) << slot;
  }
  for (const CommandSpec& entry : kCommands) {
    EXPECT_TRUE(seen.insert(entry.id).second) << entry.label;
  }
}

}  // namespace
}  // namespace pelmora
