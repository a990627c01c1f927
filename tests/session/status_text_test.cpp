/*
 * Checks the text builders behind the status bar and the result messages. Each takes counts, times
 * or an outcome, plus a DigitGrouping, and returns a finished English sentence, so every test
 * compares whole strings. Large numbers are split by the grouping's separator, a count of one
 * takes the singular while zero takes the plural, and each outcome value picks its own sentence.
 */
#include "session/status_text.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// As the expected strings show, this grouping puts a comma between groups of three digits.
const DigitGrouping kEnglish{",", "\3"};
// A default grouping, used only where the numbers are too small for grouping to show.
const DigitGrouping kNone{};

TEST(StatusText, CountsWithTheLocalesGrouping) {
  // Empty counts, with no open-log flag set, give the no-log text instead of numbers.
  EXPECT_EQ(CountsText({}, kEnglish), "No log open");
  EXPECT_EQ(CountsText({true, 6882960, 1204, 3}, kEnglish),
            "6,882,960 records \xC2\xB7 1,204 flagged \xC2\xB7 3 selected");
  EXPECT_EQ(CountsText({true, 1, 0, 0}, kNone), "1 record \xC2\xB7 0 flagged \xC2\xB7 0 selected");
  // The same grouping with a dot as the separator; the selected count is grouped the same way as
  // the record count.
  EXPECT_EQ(CountsText({true, 344148020, 0, 344148020}, {".", "\3"}),
            "344.148.020 records \xC2\xB7 0 flagged \xC2\xB7 344.148.020 selected");
}

TEST(StatusText, FocusedRecord) {
  // With no focused record the text is empty, even when a time is given.
  EXPECT_EQ(FocusText(std::nullopt, "10:00:00", kEnglish), "");
  EXPECT_EQ(FocusText(4711, "14:30:05", kEnglish), "Record 4,711 \xC2\xB7 14:30:05");
  // An empty time drops both the separator and the time.
  EXPECT_EQ(FocusText(0, "", kEnglish), "Record 0");
}

TEST(StatusText, SearchResultsTellNoneFromMany) {
  // Seconds are shown to two decimals: 0.314 becomes 0.31, and 0.004 further down becomes 0.00.
  EXPECT_EQ(SearchResultText(1204, "Description", "spam", 0.314, kEnglish),
            "1,204 records matched Description 'spam' in 0.31 s");
  EXPECT_EQ(SearchResultText(0, "Description", "spam", 0.3, kEnglish),
            "0 records matched Description 'spam' in 0.30 s");
  EXPECT_EQ(SearchResultText(1, "Event Id", "135", 0.004, kEnglish),
            "1 record matched Event Id '135' in 0.00 s");
  // The all-entries field leaves out the searched text, while a named field quotes it even when it
  // is empty.
  EXPECT_EQ(SearchResultText(96333, "All Entries", "ignored", 1.5, kEnglish),
            "96,333 records matched All Entries in 1.50 s");
  EXPECT_EQ(SearchResultText(5, "MessageId", "", 0.1, kEnglish),
            "5 records matched MessageId '' in 0.10 s");
}

TEST(StatusText, OpenFailureGivesTheReason) {
  EXPECT_EQ(OpenFailureText("/logs/a.pmlog", "No such file or directory"),
            "Cannot open /logs/a.pmlog: No such file or directory");
  // An empty reason drops the colon as well.
  EXPECT_EQ(OpenFailureText("/logs", ""), "Cannot open /logs");
}

TEST(StatusText, GoToOutcomes) {
  GoToResult found{GoToOutcome::kFound, 4711, false};
  EXPECT_EQ(GoToResultText(found, "14:30", 10000, "14:30:05", kEnglish),
            "Went to record 4,711 \xC2\xB7 14:30:05");
  // When every record had to be read, the reason is added after the time.
  found.readEveryRecord = true;
  EXPECT_EQ(
      GoToResultText(found, "14:30", 10000, "14:30:05", kEnglish),
      "Went to record 4,711 \xC2\xB7 14:30:05 (the log's times go backwards, so it was read from "
      "the start)");
  // The record count gives the valid range: 10000 records are numbered 0 to 9,999.
  EXPECT_EQ(GoToResultText({GoToOutcome::kNoSuchRecord}, "20000", 10000, "", kEnglish),
            "Go to: there is no record '20000'; the records are numbered 0 to 9,999");
  EXPECT_EQ(GoToResultText({GoToOutcome::kNoRecordAtOrAfter}, "23:00", 10, "", kEnglish),
            "Go to: no record at or after '23:00'");
  // Only 'soon' comes from the input; the three examples in parentheses are the same whatever was
  // typed.
  EXPECT_EQ(GoToResultText({GoToOutcome::kNotUnderstood}, "soon", 10, "", kEnglish),
            "Go to: 'soon' is no record number (1204), time (14:30:05) or date (2026-12-08 14:30)");
  EXPECT_EQ(GoToResultText({GoToOutcome::kNothingLoaded}, "1", 0, "", kEnglish),
            "Go to: the log has no records");
  EXPECT_EQ(GoToResultText({GoToOutcome::kCancelled}, "1", 0, "", kEnglish), "Go to cancelled");
}

TEST(StatusText, ExportOutcomes) {
  // Sizes use powers of 1000: 1500000 bytes is shown as 1.5 MB, and 312 bytes as 0.3 kB.
  EXPECT_EQ(
      ExportResultText({ExportOutcome::kDone, 1204, 1500000, ""}, "/tmp/spam.csv", 0.42, kEnglish),
      "Exported 1,204 records to /tmp/spam.csv (1.5 MB) in 0.42 s");
  EXPECT_EQ(ExportResultText({ExportOutcome::kCancelled, 0, 0, ""}, "/tmp/spam.csv", 1, kEnglish),
            "Export cancelled; /tmp/spam.csv was not written");
  EXPECT_EQ(ExportResultText({ExportOutcome::kDone, 1, 312, ""}, "/tmp/one.csv", 0, kEnglish),
            "Exported 1 record to /tmp/one.csv (0.3 kB) in 0.00 s");
  // The failure's own message is appended unchanged after the fixed opening.
  EXPECT_EQ(ExportResultText({ExportOutcome::kFailed, 0, 0, "/tmp/x.csv: No space left on device"},
                             "/tmp/x.csv", 1, kEnglish),
            "Export failed; nothing was written: /tmp/x.csv: No space left on device");
}

}  // namespace
}  // namespace pelmora
