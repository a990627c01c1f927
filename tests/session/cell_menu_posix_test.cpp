// A row whose record another program cut from the file offers no value to flag by: its cells
// would read as a zero record. (Windows does not let a mapped file be cut.)

#include <gtest/gtest.h>

#include <vector>

#include "logmodel/log_file_support.h"
#include "session/list_columns.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

TEST(CellMenuPosixTest, ARowPastACutOffersOnlyANotice) {
  test::TempLogFile log{"cut.pmlog"};
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < 20; ++i) {
    records.push_back(test::MakeRecord(i, 7, 1, 102, "10.0.0.1", "M"));
  }
  log.WriteRecords(records);
  WindowSession window;
  ASSERT_FALSE(window.Open(log.path()).refused);
  log.Resize(10 * kRecordSize);  // cut before the window looks again

  const CellMenu& past = window.ContextMenu(15, static_cast<int>(ListColumn::kThread));
  ASSERT_EQ(past.Items().size(), 1u);
  EXPECT_EQ(past.Items()[0].label, "Record no longer in the file");
  EXPECT_FALSE(past.Items()[0].enabled);
  EXPECT_FALSE(window.ContextMenuChosen(0, {}).result);
  EXPECT_TRUE(window.Session().Steps().empty());
  // A row the file still holds is offered as ever.
  EXPECT_EQ(window.ContextMenu(9, static_cast<int>(ListColumn::kThread)).Items().size(), 5u);

  // Once the window has looked, the rows past the cut are gone and so is their menu.
  [[maybe_unused]] const WindowUpdate looked = window.LiveLook();
  EXPECT_TRUE(window.ContextMenu(15, static_cast<int>(ListColumn::kThread)).Empty());
}

}  // namespace
}  // namespace pelmora
