// The window's answers to Unflag, Keep, Invert Flags and Undo: the status bar's words and what
// the list must redraw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// Search fields are passed to the flag commands as plain ints.
constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
constexpr int kEventId = static_cast<int>(SearchField::kEventId);

// Thirty records: Thread i % 3, Event 135 for 4, 10 and 20.
std::vector<LogRecord> SampleRecords() {
  std::vector<LogRecord> records;
  // Threads run 0, 1, 2 by i % 3, so the Event 135 records 4 and 10 are Thread 1 and 20 is Thread
  // 2.
  for (int i = 0; i < 30; ++i) {
    records.push_back(MakeRecord(static_cast<uint32_t>(i), i % 3, 1000 + i,
                                 (i == 4 || i == 10 || i == 20) ? 135 : 100));
  }
  return records;
}

class WindowSessionFlagsTest : public testing::Test {
 protected:
  void SetUp() override {
    sample_.WriteRecords(SampleRecords());
    ASSERT_FALSE(window_.Open(sample_.path()).refused);
    ASSERT_FALSE(window_.Flag(kEventId, "135", {}).refused);
  }

  // The result text without its time, which varies.
  static std::string Untimed(const WindowUpdate& update) {
    const std::string text = update.result.value_or("(none)");
    // Cuts at the last " in ", where the timing starts; a text without one is kept whole, since
    // rfind's npos makes substr take all of it.
    return text.substr(0, text.rfind(" in "));
  }

  TempLogFile sample_{"flags.pmlog"};
  WindowSession window_;
};

TEST_F(WindowSessionFlagsTest, EachCommandSaysWhatItDid) {
  const WindowUpdate unflagged = window_.Unflag(kThreadId, "1", {});  // 4 and 10
  EXPECT_EQ(Untimed(unflagged), "2 records unflagged by Thread Id '1'");
  EXPECT_TRUE(unflagged.marksChanged);
  EXPECT_TRUE(unflagged.statusChanged);
  // The all-records view keeps the same rows, so the list only repaints.
  EXPECT_EQ(unflagged.rows, RowsChange::kRepaint);

  // After the Unflag only record 20 is flagged, and it is Thread 2, so Keep keeps none and unflags
  // it.
  EXPECT_EQ(Untimed(window_.Keep(kThreadId, "1", {})),
            "0 flagged records kept by Thread Id '1', 1 unflagged");
  EXPECT_EQ(window_.InvertFlags().result, "Flags inverted: 30 records flagged, 0 unflagged");
  // Undo walks the steps back newest first, each message giving the flag count it restores.
  EXPECT_EQ(window_.Undo().result, "Undone: Invert Flags; 0 records flagged");
  EXPECT_EQ(window_.Undo().result, "Undone: Keep Thread Id '1'; 1 record flagged");
  EXPECT_EQ(window_.Undo().result, "Undone: Unflag Thread Id '1'; 3 records flagged");
  EXPECT_EQ(window_.Undo().result, "Undone: Flag Event Id '135'; 0 records flagged");
  const WindowUpdate nothing = window_.Undo();
  EXPECT_EQ(nothing.result, "Nothing to undo");
  EXPECT_EQ(nothing.rows, RowsChange::kNone);
}

TEST_F(WindowSessionFlagsTest, TheFlaggedViewIsRearrangedAndNotANumberIsSaid) {
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  const WindowUpdate unflagged = window_.Unflag(kThreadId, "2x", {});
  EXPECT_EQ(unflagged.rows, RowsChange::kRearranged);
  EXPECT_TRUE(unflagged.selectionChanged);
  // "2x" is read as 2, so record 20 is unflagged, leaving 4 and 10 as the rows.
  EXPECT_NE(unflagged.result->find("'2x' is not a number; searched for 2"), std::string::npos);
  EXPECT_EQ(window_.Session().RowCount(), 2u);  // 20 was Thread 2
  const WindowUpdate undone = window_.Undo();
  // Undo brings record 20 back into the flagged view, so its rows are rearranged again.
  EXPECT_EQ(undone.rows, RowsChange::kRearranged);
  EXPECT_EQ(window_.Session().RowCount(), 3u);
}

TEST_F(WindowSessionFlagsTest, WithoutALogTheCommandsSaySo) {
  WindowSession empty;
  EXPECT_EQ(empty.Unflag(kEventId, "135", {}).result, "Open a log first.");
  EXPECT_EQ(empty.InvertFlags().result, "Open a log first.");
  // With no log, Undo answers as for an empty history rather than asking for a log.
  EXPECT_EQ(empty.Undo().result, "Nothing to undo");
}

}  // namespace
}  // namespace pelmora
