// The Log column: the file name of each row's log while several logs are open, out of sight
// (and out of the Copy text) otherwise, and a stored layout from before it came still loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/column_chooser.h"
#include "session/window_session.h"
#include "settings/settings_key.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

constexpr int kLog = static_cast<int>(ListColumn::kLog);
constexpr int kThread = static_cast<int>(ListColumn::kThread);
constexpr int kDescription = static_cast<int>(ListColumn::kDescription);
constexpr uint32_t kJuly3At2200 = 1720044000;  // 2024-07-03 22:00:00 UTC
constexpr char kTurkish[] = "G\xC3\xBCnl\xC3\xBCk-2.pmlog";
constexpr char kCyrillic[] = "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.pmlog";  // Журнал

// `count` records a minute apart from `start`, the thread naming the log (log x 100 + record).
std::vector<LogRecord> Minutes(uint32_t start, uint32_t count, int32_t log) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(MakeRecord(start + 60 * i, log * 100 + static_cast<int32_t>(i), 0, 135,
                                 "10.0.0.1", "",
                                 "\xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xAE"));
  }
  return records;
}

ColumnChooser::TextWidth Monospaced() {
  return [](std::string_view text) { return static_cast<int>(text.size()) * 6; };
}

class LogColumnTest : public testing::Test {
 protected:
  void SetUp() override {
    turkish_.WriteRecords(Minutes(kJuly3At2200, 2, 1));
    cyrillic_.WriteRecords(Minutes(kJuly3At2200 + 30, 2, 2));
  }

  ScopedTimeZone utc_{"UTC"};
  TempLogFile turkish_{kTurkish};
  TempLogFile cyrillic_{kCyrillic};
  WindowSession window_;
};

TEST_F(LogColumnTest, EachRowNamesItsLogInEveryView) {
  ASSERT_FALSE(window_.OpenLogs({turkish_.path(), cyrillic_.path()}).refused);
  const RecordRows& rows = window_.Session().Rows();
  ASSERT_TRUE(rows.SeveralLogs());
  // Interleaved by time: 22:00 (1), 22:00:30 (2), 22:01 (1), 22:01:30 (2).
  const std::vector<std::string> expected{kTurkish, kCyrillic, kTurkish, kCyrillic};
  for (uint32_t row = 0; row < 4; ++row) {
    EXPECT_EQ(rows.CellText(row, kLog), expected[row]) << row;
    EXPECT_EQ(rows.ExactCellText(row, kLog), expected[row]) << row;
  }
  EXPECT_EQ(rows.CellText(4, kLog), "");  // past the last row

  // The flagged view shows the flagged records' own logs.
  ASSERT_EQ(window_.Session().Flag(static_cast<int>(SearchField::kThreadId), "201").outcome,
            FlagOutcome::kDone);
  window_.SetFlaggedOnly(true);
  ASSERT_EQ(window_.Session().RowCount(), 1u);
  EXPECT_EQ(rows.CellText(0, kThread), "201");
  EXPECT_EQ(rows.CellText(0, kLog), kCyrillic);
}

TEST_F(LogColumnTest, OneLogHasNoLogText) {
  ASSERT_FALSE(window_.Open(turkish_.path()).refused);
  std::string text = "left over";
  EXPECT_FALSE(window_.Session().Rows().SeveralLogs());
  EXPECT_FALSE(window_.Session().Rows().CellText(0, kLog, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(window_.Session().Rows().CellText(0, kDescription),
            "\xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xAE");
}

TEST_F(LogColumnTest, ALogCellSearchesForNothingAndCopyLeavesTheLogOut) {
  ASSERT_FALSE(window_.OpenLogs({turkish_.path(), cyrillic_.path()}).refused);
  EXPECT_FALSE(window_.Session().SearchForCell(1, kLog));
  EXPECT_FALSE(window_.Session().SearchForCell(1, kListColumnCount));
  EXPECT_TRUE(window_.Session().SearchForCell(1, kDescription));
  window_.Session().Selection().SelectOnly(1);
  const CopyText copied = window_.Session().CopySelection(1 << 20);
  ASSERT_EQ(copied.outcome, CopyOutcome::kDone);
  EXPECT_EQ(copied.text.find("pmlog"), std::string::npos) << copied.text;
}

// Each test program has settings of its own; these tests start from no stored columns.
class LogColumnLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    CSettingsKey key("columns", true, SettingsHive::kCurrentUser);
    for (int column = 0; column < kListColumnCount; ++column) {
      key.DeleteValue("w" + std::to_string(column));
      key.DeleteValue("h" + std::to_string(column));
    }
  }
};

TEST_F(LogColumnLayoutTest, ShownOnlyWhileSeveralLogsAreOpenUnlessTheUserHidesIt) {
  {
    ColumnChooser chooser(Monospaced());
    EXPECT_TRUE(chooser.Hidden(kLog));  // nothing open yet
    EXPECT_EQ(chooser.ShownWidth(kLog), 0);
    EXPECT_FALSE(chooser.MenuEntries()[kLog].shown);
    EXPECT_FALSE(chooser.MenuEntries()[kLog].enabled);
    EXPECT_EQ(chooser.MenuEntries()[kLog].name, "Log");
    EXPECT_FALSE(chooser.SetShown(kLog, false));  // greyed: nothing to hide
    EXPECT_FALSE(chooser.Resized(kLog, 300));     // a header's zero-wide section is no width

    EXPECT_TRUE(chooser.SetSeveralLogs(true));
    EXPECT_FALSE(chooser.SetSeveralLogs(true));
    EXPECT_EQ(chooser.ShownWidth(kLog), 120);
    EXPECT_TRUE(chooser.MenuEntries()[kLog].shown);
    EXPECT_TRUE(chooser.MenuEntries()[kLog].enabled);
    EXPECT_TRUE(chooser.SetShown(kLog, false));
    EXPECT_EQ(chooser.ShownWidth(kLog), 0);
    // Back to one log and hidden anyway: nothing on screen changes.
    EXPECT_FALSE(chooser.SetSeveralLogs(false));
  }
  // The choice is kept for the next set of logs, and can be undone.
  ColumnChooser next(Monospaced());
  EXPECT_FALSE(next.SetSeveralLogs(true));
  EXPECT_TRUE(next.Hidden(kLog));
  EXPECT_TRUE(next.MenuEntries()[kLog].enabled);
  EXPECT_TRUE(next.SetShown(kLog, true));
  EXPECT_EQ(next.ShownWidth(kLog), 120);
}

// With several logs the user hides every column but Log and one other; that other one must stay,
// or one log, which never shows Log, would have no column at all.
TEST_F(LogColumnLayoutTest, OneColumnBesidesLogAlwaysStaysShown) {
  ColumnChooser chooser(Monospaced());
  ASSERT_TRUE(chooser.SetSeveralLogs(true));
  for (int column = 0; column < kListColumnCount; ++column) {
    chooser.SetShown(column, column == kDescription || column == kLog);
  }
  EXPECT_FALSE(chooser.Hidden(kLog));
  EXPECT_FALSE(chooser.MenuEntries()[kDescription].enabled);
  EXPECT_FALSE(chooser.SetShown(kDescription, false));
  EXPECT_TRUE(chooser.MenuEntries()[kLog].enabled);
  ASSERT_TRUE(chooser.SetSeveralLogs(false));
  EXPECT_EQ(chooser.ShownWidth(kDescription), 1000);

  // A store that leaves only Log shown (written by hand) shows every column.
  for (int column = 0; column < kListColumnCount; ++column) {
    StoreColumnHidden(column, column != kLog);
  }
  const ColumnChooser reread(Monospaced());
  for (int column = 0; column < kListColumnCount; ++column) {
    EXPECT_FALSE(reread.Layout().hidden[static_cast<std::size_t>(column)]) << column;
  }
}

// The columns as they were stored while the list had eight: w0..w7 and h0..h7, nothing for Log.
TEST_F(LogColumnLayoutTest, ALayoutStoredWithEightColumnsStillLoads) {
  CSettingsKey key("columns", true, SettingsHive::kCurrentUser);
  for (int column = 0; column < 8; ++column) {
    ASSERT_TRUE(key.WriteDword("w" + std::to_string(column), 30 + column));
    ASSERT_TRUE(key.WriteDword("h" + std::to_string(column), column == kThread ? 1 : 0));
  }
  ColumnChooser chooser(Monospaced());
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(chooser.Layout().widths[static_cast<std::size_t>(column)], 30 + column) << column;
  }
  EXPECT_TRUE(chooser.Hidden(kThread));
  EXPECT_FALSE(chooser.Hidden(kDescription));
  EXPECT_EQ(chooser.Layout().widths[kLog], 120);
  EXPECT_FALSE(chooser.Layout().hidden[kLog]);
  EXPECT_TRUE(chooser.SetSeveralLogs(true));
  EXPECT_EQ(chooser.ShownWidth(kLog), 120);
}

}  // namespace
}  // namespace pelmora
