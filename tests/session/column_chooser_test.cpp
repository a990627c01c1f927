#include "session/column_chooser.h"

#include <gtest/gtest.h>

#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/record_rows.h"

namespace pelmora {
namespace {

using test::MakeRecord;

constexpr int kThread = static_cast<int>(ListColumn::kThread);
constexpr int kObject = static_cast<int>(ListColumn::kObject);
constexpr int kIp = static_cast<int>(ListColumn::kIpAddress);
constexpr int kDescription = static_cast<int>(ListColumn::kDescription);

// A monospaced font `pixels` wide per character: 6 is the design's, 9 the same font at 144 DPI.
ColumnChooser::TextWidth Monospaced(int pixels) {
  return [pixels](std::string_view text) { return static_cast<int>(text.size()) * pixels; };
}

TEST(ColumnChooserTest, DefaultWidthsFollowTheFontSoNoValueIsCut) {
  const ColumnChooser design(Monospaced(6));
  EXPECT_EQ(design.Layout().widths[kDescription], 1000);
  // "-8888888" with its padding: a negative 7-digit id fits the Thread and Object columns.
  EXPECT_GE(design.Layout().widths[kThread], 8 * 6 + 2 * kCellPadding);
  EXPECT_GE(design.Layout().widths[kIp], 15 * 6 + 2 * kCellPadding);

  const ColumnChooser large(Monospaced(9));
  EXPECT_EQ(large.Layout().widths[kDescription], 1500);
  EXPECT_GE(large.Layout().widths[kObject], 8 * 9 + 2 * kCellPadding);
  EXPECT_GE(large.Layout().widths[kIp], 15 * 9 + 2 * kCellPadding);
  EXPECT_EQ(large.Layout().widths[0], 20);  // the flag image does not grow with the font
}

TEST(ColumnChooserTest, HiddenColumnsAreRememberedAndOneAlwaysStays) {
  {
    ColumnChooser chooser(Monospaced(6));
    EXPECT_TRUE(chooser.SetShown(kThread, false));
    EXPECT_FALSE(chooser.SetShown(kThread, false));  // already hidden
    EXPECT_EQ(chooser.ShownWidth(kThread), 0);
    EXPECT_FALSE(chooser.MenuEntries()[kThread].shown);
    EXPECT_EQ(chooser.MenuEntries()[0].name, "Flag");  // the flag column has no heading
    EXPECT_EQ(chooser.MenuEntries()[kIp].name, "IP Address");
  }
  ColumnChooser next(Monospaced(6));
  EXPECT_EQ(next.ShownWidth(kThread), 0);
  for (int column = 0; column < kListColumnCount; ++column) {
    next.SetShown(column, column == kDescription);
  }
  EXPECT_EQ(next.ShownWidth(kDescription), 1000);
  EXPECT_FALSE(next.MenuEntries()[kDescription].enabled);  // the last one shown
  EXPECT_FALSE(next.SetShown(kDescription, false));
  EXPECT_TRUE(next.MenuEntries()[kIp].enabled);  // hidden ones can always come back
  EXPECT_TRUE(next.SetShown(kIp, true));
}

TEST(ColumnChooserTest, ADraggedWidthIsStoredOnceTheDragRests) {
  {
    ColumnChooser chooser(Monospaced(6));
    EXPECT_TRUE(chooser.Resized(kIp, 140));
    EXPECT_TRUE(chooser.Resized(kIp, 150));
    EXPECT_FALSE(chooser.Resized(kIp, 0));  // a header hiding the column
    EXPECT_EQ(ColumnChooser(Monospaced(6)).Layout().widths[kIp], 104);  // not stored yet
    chooser.StorePending();
  }
  EXPECT_EQ(ColumnChooser(Monospaced(6)).Layout().widths[kIp], 150);
}

TEST(ColumnChooserTest, FittingTakesTheWidestTextInViewAndTheHeading) {
  test::TempLogFile file;
  file.WriteRecords({MakeRecord(0, 7, -1, 135, "10.0.0.1", "", "short"),
                     MakeRecord(1, 8, 2, 3, "1.2.3.4", "", "a longer description")});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  const FlaggedList flags;
  RecordRows rows;
  rows.SetSources(&log, &flags);
  rows.SetRowCount(log.RecordCount());

  ColumnChooser chooser(Monospaced(6));
  EXPECT_TRUE(chooser.Fit(kDescription, 66, rows, 0, 2));
  EXPECT_EQ(chooser.Layout().widths[kDescription], 20 * 6 + 2 * kCellPadding + 1);
  EXPECT_TRUE(chooser.Fit(kDescription, 66, rows, 0, 1));  // only the short one in view
  EXPECT_EQ(chooser.Layout().widths[kDescription], 66 + 2 * kCellPadding + 8);
  EXPECT_EQ(ColumnChooser(Monospaced(6)).Layout().widths[kDescription], 86);  // stored at once
  chooser.SetShown(kThread, false);
  EXPECT_FALSE(chooser.Fit(kThread, 30, rows, 0, 2));       // a hidden column is not fitted
  EXPECT_FALSE(chooser.Fit(kDescription, 66, rows, 5, 9));  // rows beyond the log: the heading
}

}  // namespace
}  // namespace pelmora
