/*
 * Checks the result texts shown after flag commands and after undo, built from counts, a search
 * field index and the typed text. Counts pass through the DigitGrouping given, and seconds show
 * with two decimals.
 */
#include "session/flag_command_text.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// A comma every three digits, so 1204 prints as 1,204 and 96000 as 96,000.
const DigitGrouping kEnglish{",", "\3"};
constexpr int kIpAddress = static_cast<int>(SearchField::kIpAddress);
constexpr int kAllEntries = static_cast<int>(SearchField::kAllEntries);

TEST(FlagCommandText, ResultsAreWordedAsTheFlagSearchs) {
  EXPECT_EQ(UnflagResultText(1204, kIpAddress, "10.1", 0.314, kEnglish),
            "1,204 records unflagged by IP Address '10.1' in 0.31 s");
  // With kAllEntries the typed text is left out, a count of 1 takes the singular "record", and 0.0
  // seconds shows as 0.00 s.
  EXPECT_EQ(UnflagResultText(1, kAllEntries, "ignored", 0.0, kEnglish),
            "1 record unflagged by All Entries in 0.00 s");
  // Keep reports both the kept count and the count it unflagged, each grouped.
  EXPECT_EQ(KeepResultText(1, 96000, kIpAddress, "\xCE\xB1", 2.0, kEnglish),
            "1 flagged record kept by IP Address '\xCE\xB1', 96,000 unflagged in 2.00 s");
  EXPECT_EQ(InvertResultText(1204, 1, kEnglish),
            "Flags inverted: 1,204 records flagged, 1 unflagged");
  EXPECT_EQ(TraceResultText(1, "Ящик", 0.04, kEnglish),
            "1 record flagged by tracing message 'Ящик' in 0.04 s");
  EXPECT_EQ(TraceResultText(1312, "A1", 0.0, kEnglish),
            "1,312 records flagged by tracing message 'A1' in 0.00 s");
}

TEST(FlagCommandText, UndoNamesTheCommandItTookBack) {
  EXPECT_EQ(FlagStepText({FlagOperation::kKeep, kIpAddress, "10.1"}), "Keep IP Address '10.1'");
  // Flag with kAllEntries and Invert name no text, while Trace quotes the message.
  EXPECT_EQ(FlagStepText({FlagOperation::kFlag, kAllEntries, "x"}), "Flag All Entries");
  EXPECT_EQ(FlagStepText({FlagOperation::kInvert, 0, ""}), "Invert Flags");
  EXPECT_EQ(FlagStepText({FlagOperation::kTrace, 5, "A1"}), "Trace Message 'A1'");
  EXPECT_EQ(FlagStepText({FlagOperation::kUnflag, 99, "x"}), "Unflag UbeBlock Reject/Delete 'x'");
  // UndoResultText repeats the step text it is given and adds the flagged count after the undo.
  EXPECT_EQ(UndoResultText("Unflag IP Address '10.1'", 3000, kEnglish),
            "Undone: Unflag IP Address '10.1'; 3,000 records flagged");
  EXPECT_EQ(NothingToUndoText(), "Nothing to undo");
}

}  // namespace
}  // namespace pelmora
