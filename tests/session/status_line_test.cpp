#include "session/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

const DigitGrouping kEnglish{",", "\3"};

// Two thousand records, record i at second i; "Spam" on records 4 and 1500.
std::vector<LogRecord> Records() {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < 2000; ++i) {
    records.push_back(MakeRecord(i, 0, 0, 0, "", "", (i == 4 || i == 1500) ? "Spam" : "Ham"));
  }
  return records;
}

TEST(StatusLine, NothingOpenShowsNoFocusAndNoLog) {
  const LogSession session;
  const StatusLine line = StatusLineOf(session, kEnglish);
  EXPECT_EQ(line.focus, "");
  EXPECT_EQ(line.counts, "No log open");
}

TEST(StatusLine, FollowsTheFocusedRowsRecordAndTheCounts) {
  const test::ScopedTimeZone utc("UTC");
  TempLogFile file{"status.pmlog"};
  file.WriteRecords(Records());
  LogSession session;
  ASSERT_EQ(session.Open(file.path()).outcome, OpenOutcome::kLoaded);
  EXPECT_EQ(StatusLineOf(session, kEnglish).focus, "");

  ASSERT_EQ(session.Flag(static_cast<int>(SearchField::kDescription), "Spam").outcome,
            FlagOutcome::kDone);
  session.Selection().SelectAndFocus(1500);
  StatusLine line = StatusLineOf(session, kEnglish);
  // With its date: the records lie at second i of 1970-01-01 (no time base in record 0).
  EXPECT_EQ(line.focus, "Record 1,500 \xC2\xB7 1970-01-01 00:25:00");
  EXPECT_EQ(line.counts, "2,000 records \xC2\xB7 2 flagged \xC2\xB7 1 selected");

  // In the flagged-only view row 1 is the second flagged record, not record 1.
  session.SetRowMode(RowMode::kFlaggedOnly);
  session.Selection().SelectAll(session.RowCount());
  line = StatusLineOf(session, kEnglish);
  EXPECT_EQ(line.counts, "2,000 records \xC2\xB7 2 flagged \xC2\xB7 2 selected");
  session.Selection().DeselectAll();
  session.Selection().SelectAndFocus(1);
  EXPECT_EQ(StatusLineOf(session, kEnglish).focus, "Record 1,500 \xC2\xB7 1970-01-01 00:25:00");
}

}  // namespace
}  // namespace pelmora
