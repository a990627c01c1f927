// A log that grows while the session holds it: appended records become rows and are flagged by
// the searches made since the last Clear; flags, cursor, selection and mode are kept. Only
// appends here, which every platform allows under a mapping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

// Flag takes its field as an int, so the SearchField values are cast once here.
constexpr int kEventField = static_cast<int>(SearchField::kEventId);
constexpr int kDescriptionField = static_cast<int>(SearchField::kDescription);

// Records i..i+n-1 with Thread i; every third one has event 135, every fifth says "spam".
std::vector<LogRecord> Records(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    // For example, record 15 is a multiple of both 3 and 5, so it gets event 135 and the "Spam
    // rejected" text.
    records.push_back(MakeRecord(i, static_cast<int32_t>(i), 0, i % 3 == 0 ? 135 : 7, "", "",
                                 i % 5 == 0 ? "Spam rejected" : "delivered"));
  }
  return records;
}

// Gives the indices in [0, count) that pick accepts. Records number from 0 and rows follow record
// order, so these are the expected flagged rows: for count 18 and i % 3 == 0 that is 0, 3, 6, 9,
// 12 and 15.
std::vector<uint32_t> Expected(uint32_t count, bool (*pick)(uint32_t)) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < count; ++i) {
    if (pick(i)) {
      out.push_back(i);
    }
  }
  return out;
}

class LiveSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(Records(0, 10));
    // An ASSERT failing in SetUp ends the test before its body runs.
    ASSERT_EQ(session_.Open(file_.path()).outcome, OpenOutcome::kLoaded);
  }

  // Declared first, so it is constructed before the file and session and destroyed after them.
  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  LogSession session_;
};

TEST_F(LiveSessionTest, NothingNewChangesNothing) {
  // No bytes were appended since Open, so every field of the update stays unset.
  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.change, LogChange::kNone);
  EXPECT_FALSE(update.rowCountChanged);
  EXPECT_FALSE(update.statusChanged);
  EXPECT_FALSE(update.rowToShow);
  EXPECT_EQ(session_.Status(), LiveStatus::kNone);
}

TEST_F(LiveSessionTest, AppendedRecordsBecomeRowsAndAreFlaggedByTheRules) {
  // Rule 135 flags records 0, 3, 6 and 9 of the first ten.
  ASSERT_EQ(session_.Flag(kEventField, "135").outcome, FlagOutcome::kDone);
  ASSERT_TRUE(session_.Step(NavigationStep::kNext));  // cursor 0, row 0 selected
  session_.Selection().SelectOnly(4);

  file_.AppendRecords(Records(10, 8));
  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.change, LogChange::kGrew);
  EXPECT_EQ(update.appendedRecords, 8u);
  // Of the appended records 10..17, only 12 and 15 are multiples of 3.
  EXPECT_EQ(update.newlyFlagged, 2u);  // 12 and 15
  EXPECT_TRUE(update.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 18u);
  EXPECT_EQ(session_.Flags().Indices(), Expected(18, [](uint32_t i) { return i % 3 == 0; }));
  EXPECT_EQ(session_.FlagCursor(), 0);
  EXPECT_TRUE(session_.Selection().Selection().Contains(4));
  EXPECT_EQ(session_.Selection().FocusRow(), 4);
  EXPECT_EQ(session_.Steps().size(), 1u);
  EXPECT_EQ(session_.Rows().CellText(17, 2), "17");  // the Thread column of the new last row
}

TEST_F(LiveSessionTest, EveryRuleSinceTheLastClearFlagsAppendedRecordsOnce) {
  ASSERT_EQ(session_.Flag(kEventField, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(session_.Flag(kDescriptionField, "SPAM").outcome, FlagOutcome::kDone);
  // Records 10..30 go through both rules, and each record is flagged once even when both match, as
  // 15 and 30 do.
  file_.AppendRecords(Records(10, 21));
  (void)session_.Refresh();
  EXPECT_EQ(session_.Flags().Indices(),
            Expected(31, [](uint32_t i) { return i % 3 == 0 || i % 5 == 0; }));

  // Clearing drops the rules as well, so appended records 33, 36 and 39 stay unflagged although
  // they carry event 135.
  session_.ClearFlags();
  EXPECT_TRUE(session_.Steps().empty());
  file_.AppendRecords(Records(31, 9));
  const LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.appendedRecords, 9u);
  EXPECT_EQ(update.newlyFlagged, 0u);
  EXPECT_TRUE(session_.Flags().Empty());
}

TEST_F(LiveSessionTest, TheFlaggedOnlyViewGrowsAndKeepsItsSelection) {
  ASSERT_EQ(session_.Flag(kEventField, "135").outcome, FlagOutcome::kDone);  // 0 3 6 9
  // The flagged-only view has one row per flag: records 0, 3, 6 and 9.
  ASSERT_EQ(session_.SetRowMode(RowMode::kFlaggedOnly), 4u);
  session_.Selection().SelectOnly(1);   // record 3
  // Of records 10..15 only 12 and 15 match, so they become rows 4 and 5 after the existing ones,
  // and row 1 still holds record 3.
  file_.AppendRecords(Records(10, 6));  // 12 15
  const LiveUpdate update = session_.Refresh();
  EXPECT_TRUE(update.rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 6u);
  EXPECT_EQ(session_.Rows().RecordAt(5), 15u);
  EXPECT_TRUE(session_.Selection().Selection().Contains(1));
  EXPECT_EQ(session_.Rows().RecordAt(1), 3u);

  // Records that no rule flags add no row here.
  file_.AppendRecords({MakeRecord(1, 99, 0, 1)});
  EXPECT_FALSE(session_.Refresh().rowCountChanged);
  EXPECT_EQ(session_.RowCount(), 6u);
}

TEST_F(LiveSessionTest, AHalfWrittenRecordBecomesARowOnceWhole) {
  const LogRecord next = Records(10, 1)[0];
  const std::string bytes(reinterpret_cast<const char*>(&next), sizeof next);
  // The first part is a partial record and adds no row. Refresh counts a record only once all its
  // bytes are there.
  file_.AppendBytes(bytes.substr(0, 156));
  LiveUpdate update = session_.Refresh();
  EXPECT_EQ(update.appendedRecords, 0u);
  EXPECT_EQ(session_.RowCount(), 10u);
  file_.AppendBytes(bytes.substr(156));
  update = session_.Refresh();
  EXPECT_EQ(update.appendedRecords, 1u);
  EXPECT_EQ(session_.RowCount(), 11u);
  EXPECT_EQ(session_.Rows().CellText(10, 2), "10");
}

TEST_F(LiveSessionTest, FollowShowsTheLastRowAsRecordsArrive) {
  EXPECT_FALSE(session_.Follow().On());
  file_.AppendRecords(Records(10, 2));
  EXPECT_FALSE(session_.Refresh().rowToShow);  // off by default: the view stays where it is

  session_.Follow().Set(true);
  file_.AppendRecords(Records(12, 3));
  // Records 12..14 bring the count to 15 rows, so the last one, row 14, is the row to show.
  EXPECT_EQ(session_.Refresh().rowToShow, 14u);
  EXPECT_FALSE(session_.Refresh().rowToShow);  // nothing new, nothing to scroll
}

TEST_F(LiveSessionTest, ReloadReappliesTheRulesAndKeepsTheModeAndTheRowAtTheTop) {
  ASSERT_EQ(session_.Flag(kEventField, "135").outcome, FlagOutcome::kDone);
  ASSERT_EQ(session_.Flag(kDescriptionField, "spam").outcome, FlagOutcome::kDone);
  session_.SetRowMode(RowMode::kFlaggedOnly);
  file_.AppendRecords(Records(10, 10));

  // Reload reads the file anew and runs both steps again over its 20 records. The mode is kept,
  // and the requested top row 2 comes back as the row to show.
  ReloadResult reload = session_.Reload(2);
  ASSERT_EQ(reload.outcome, ReloadOutcome::kReloaded);
  EXPECT_EQ(reload.rowToShow, 2u);
  EXPECT_EQ(session_.Mode(), RowMode::kFlaggedOnly);
  EXPECT_EQ(session_.Steps().size(), 2u);
  EXPECT_EQ(session_.Flags().Indices(),
            Expected(20, [](uint32_t i) { return i % 3 == 0 || i % 5 == 0; }));
  EXPECT_EQ(session_.RowCount(), session_.Flags().Count());

  // A top row past the end is clamped to the last row.
  reload = session_.Reload(1000);  // that row no longer exists: the last one does
  EXPECT_EQ(reload.rowToShow, session_.RowCount() - 1);
}

TEST_F(LiveSessionTest, NoLookWhileASearchRuns) {
  TempLogFile big;
  // A log this large makes the search call its progress callback, which the test needs so that
  // Refresh runs during the search.
  big.WriteRecords(Records(0, 20000));
  ASSERT_EQ(session_.Open(big.path()).outcome, OpenOutcome::kLoaded);
  big.AppendRecords(Records(20000, 3));
  int looks = 0;
  const FlagResult flagged = session_.Flag(kEventField, "135", [&](uint64_t) {
    ++looks;
    // While the search runs, Refresh reports no appended records. The three records wait until the
    // search is done.
    EXPECT_EQ(session_.Refresh().appendedRecords, 0u);
    return true;
  });
  ASSERT_EQ(flagged.outcome, FlagOutcome::kDone);
  ASSERT_GT(looks, 0);
  EXPECT_EQ(session_.Refresh().appendedRecords, 3u);
}

// A session with no log open: Refresh reports no change, Reload says nothing is open, and the
// change-notification handle is -1.
TEST(LiveSessionWithoutLogTest, NothingToRefreshOrReload) {
  LogSession session;
  EXPECT_EQ(session.Refresh().change, LogChange::kNone);
  EXPECT_EQ(session.Reload(0).outcome, ReloadOutcome::kNothingOpen);
  EXPECT_EQ(session.ChangeNotificationHandle(), -1);
}

}  // namespace
}  // namespace pelmora
