/*
 * Checks how RecordRows turns loaded log records into list cell text. The fixture writes two
 * records to a temporary log, loads it into an OpenLog, hands that log and a FlaggedList to
 * RecordRows through SetSources, then sets the row count, which is given from outside and may
 * differ from the records behind it. CellText gives display text with controls and invalid bytes
 * made visible, while ExactCellText keeps the bytes for searching; rows or modes with no record
 * behind them yield empty text or no record.
 */
#include "session/record_rows.h"

#include <gtest/gtest.h>

#include "logmodel/flagged_list.h"
#include "logmodel/locale_scope.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/list_columns.h"

namespace pelmora {
namespace {

using test::MakeRecord;

// CellText takes a plain int column, so the enum is cast; the tests also pass out-of-range ints
// directly.
constexpr int Column(ListColumn column) {
  return static_cast<int>(column);
}

class RecordRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second thread value is the lowest int32; it is written as a subtraction because
    // 2147483648 alone does not fit in an int.
    file_.WriteRecords({MakeRecord(0, 7, -1, 135, "10.0.0.1", "", "x"),
                        MakeRecord(59, -2147483647 - 1, 2, 3, "1.2.3.4", "id", "second")});
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
    rows_.SetSources(&log_, &flags_);
    rows_.SetRowCount(log_.RecordCount());
  }

  test::TempLogFile file_;
  OpenLog log_;
  FlaggedList flags_;
  RecordRows rows_;
};

TEST_F(RecordRowsTest, CellsShowTheRecordsFields) {
  EXPECT_EQ(rows_.CellText(0, Column(ListColumn::kThread)), "7");
  EXPECT_EQ(rows_.CellText(0, Column(ListColumn::kObject)), "-1");
  EXPECT_EQ(rows_.CellText(0, Column(ListColumn::kEvent)), "135");
  EXPECT_EQ(rows_.CellText(0, Column(ListColumn::kIpAddress)), "10.0.0.1");
  EXPECT_EQ(rows_.CellText(0, Column(ListColumn::kMessageId)), "");
  EXPECT_EQ(rows_.CellText(1, Column(ListColumn::kThread)), "-2147483648");
  EXPECT_EQ(rows_.CellText(1, Column(ListColumn::kDescription)), "second");
  EXPECT_EQ(rows_.CellText(1, Column(ListColumn::kTime)).size(), 8u);  // HH:MM:SS
  EXPECT_EQ(rows_.CellText(1, Column(ListColumn::kFlag)), "");
  EXPECT_EQ(rows_.CellText(1, kListColumnCount), "");
  EXPECT_EQ(rows_.CellText(1, -1), "");
}

TEST(RecordRowsFields, FullWidthFieldsEndAtTheirWidthNotAtTheNextField) {
  LogRecord record = MakeRecord(0, 1, 1, 1, "", "", "");
  // The message ID fills its whole fixed width with no terminating zero, so a read past the width
  // would run into the fields stored after it.
  const std::string fullId(LogRecord::kMessageIdWidth, 'M');  // no terminator
  std::copy(fullId.begin(), fullId.end(), record.messageId);
  const std::string badText = "ok \xFF\xC3 end";  // an invalid byte and a cut sequence
  std::copy(badText.begin(), badText.end(), record.description);
  test::TempLogFile file;
  file.WriteRecords({record, MakeRecord(0, 2, 2, 2, "", "NEXT", "")});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  log.SetEncoding(TextEncoding::Utf8());
  const FlaggedList flags;
  RecordRows rows;
  rows.SetSources(&log, &flags);
  rows.SetRowCount(log.RecordCount());
  EXPECT_EQ(rows.CellText(0, Column(ListColumn::kMessageId)), fullId);
  // The painter gets valid UTF-8: the invalid byte and the cut sequence are one U+FFFD each.
  EXPECT_EQ(rows.CellText(0, Column(ListColumn::kDescription)), "ok \uFFFD\uFFFD end");
  EXPECT_EQ(rows.ExactCellText(0, Column(ListColumn::kDescription)), "ok \uFFFD\uFFFD end");
  EXPECT_EQ(rows.CellText(1, Column(ListColumn::kMessageId)), "NEXT");
}

TEST_F(RecordRowsTest, RowsWithoutARecordShowNothing) {
  rows_.SetRowCount(5);  // more rows than records, as after the file shrank
  std::string text = "stale";
  // The overload with an output string reports a missing record by returning false and clears
  // whatever the string held.
  EXPECT_FALSE(rows_.CellText(3, Column(ListColumn::kThread), text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(rows_.RecordAt(3));
  EXPECT_EQ(rows_.RowFlagged(3), false);         // the flag test needs only the index
  EXPECT_EQ(rows_.RowFlagged(5), std::nullopt);  // beyond the rows: no answer at all
}

TEST_F(RecordRowsTest, FlaggedOnlyRowsShowTheFlaggedRecordsInOrder) {
  // With only record 1 flagged, the flagged view has one natural row; the row count is then set to
  // 2 so that row 1 has no record behind it.
  flags_.Merge(std::vector<uint32_t>{1});
  rows_.SetMode(RowMode::kFlaggedOnly);
  EXPECT_EQ(rows_.NaturalRowCount(), 1u);
  rows_.SetRowCount(2);
  EXPECT_EQ(rows_.RecordAt(0), 1u);
  EXPECT_EQ(rows_.CellText(0, Column(ListColumn::kDescription)), "second");
  EXPECT_EQ(rows_.RowFlagged(0), true);
  EXPECT_FALSE(rows_.RecordAt(1));
  EXPECT_EQ(rows_.RowFlagged(1), std::nullopt);
  EXPECT_EQ(rows_.CellText(1, Column(ListColumn::kDescription)), "");
}

TEST(RecordRows, WithoutSourcesNothingIsShown) {
  RecordRows rows;
  // Even a huge row count gives no records when no sources are set; RowFlagged still answers
  // false, as row 0 is within the rows.
  rows.SetRowCount(UINT32_MAX);
  EXPECT_EQ(rows.NaturalRowCount(), 0u);
  EXPECT_FALSE(rows.RecordAt(0));
  EXPECT_EQ(rows.CellText(0, static_cast<int>(ListColumn::kEvent)), "");
  EXPECT_EQ(rows.RowFlagged(0), false);
}

TEST(RecordRowsText, CellsShowControlsAndOverridesVisibly) {
  // The same record is checked under two locales; ControlFormForUtf8Text picks between control
  // pictures and caret notation, and the expectations follow that choice.
  for (const char* name : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(name);
    const testing::LocaleScope locale(name);
    if (!locale.Active()) {
      continue;  // no C.UTF-8 in the Windows run-time
    }
    test::TempLogFile file;
    // The fields carry an escape sequence, a carriage return and line feed, a right-to-left
    // override and a tab.
    file.WriteRecords({MakeRecord(0, 1, 2, 3, "1.2\x1b[0m", "id\r\n", "pay\u202Efdp.exe\tnow")});
    OpenLog log;
    ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
    log.SetEncoding(TextEncoding::Utf8());  // as Auto reads this log
    FlaggedList flags;
    RecordRows rows;
    rows.SetSources(&log, &flags);
    rows.SetRowCount(1);
    const bool utf8 = ControlFormForUtf8Text() == ControlForm::kUtf8Pictures;
    const std::string override = utf8 ? "\uFFFD" : "?";
    EXPECT_EQ(rows.CellText(0, Column(ListColumn::kIpAddress)), utf8 ? "1.2␛[0m" : "1.2^[[0m");
    EXPECT_EQ(rows.CellText(0, Column(ListColumn::kMessageId)), utf8 ? "id␍␊" : "id^M^J");
    EXPECT_EQ(rows.CellText(0, Column(ListColumn::kDescription)),
              "pay" + override + "fdp.exe\tnow");
    // A search for the cell's value needs the bytes themselves.
    EXPECT_EQ(rows.ExactCellText(0, Column(ListColumn::kMessageId)), "id\r\n");
    EXPECT_EQ(rows.ExactCellText(0, Column(ListColumn::kEvent)), "3");
    EXPECT_EQ(rows.ExactCellText(1, Column(ListColumn::kEvent)), "");
  }
}

}  // namespace
}  // namespace pelmora
