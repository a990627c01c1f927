/*
 * Checks the window's text helpers: menu text that shows '&' literally, one progress label per
 * long command, the delay before progress appears, and the message for each clipboard failure.
 */
#include "session/window_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/copy_feedback.h"

namespace pelmora {
namespace {

// Each '&' becomes "&&" and every other byte is copied, so a run of three gives six and the empty
// text stays empty.
TEST(LiteralMenuText, DoublesEveryAmpersandAndKeepsOtherBytes) {
  EXPECT_EQ(LiteralMenuText("R&D.pmlog"), "R&&D.pmlog");
  EXPECT_EQ(LiteralMenuText("&&&"), "&&&&&&");
  EXPECT_EQ(LiteralMenuText("C:\\logs\\a&b\\x&.pmlog"), "C:\\logs\\a&&b\\x&&.pmlog");
  EXPECT_EQ(LiteralMenuText(""), "");
  // Multi-byte text (Greek, Turkish) passes through untouched.
  EXPECT_EQ(LiteralMenuText("\xCE\xB1\xCE\xB2 & \xC4\xB1\xC5\x9F"),
            "\xCE\xB1\xCE\xB2 && \xC4\xB1\xC5\x9F");
}

TEST(ProgressLabel, EachLongCommandHasItsOwnLabel) {
  std::set<std::string> labels;
  for (const LongCommand command : {LongCommand::kFlag, LongCommand::kGoTo, LongCommand::kExport,
                                    LongCommand::kCopy, LongCommand::kUnflag, LongCommand::kKeep}) {
    const std::string label(ProgressLabel(command));
    EXPECT_FALSE(label.empty());
    labels.insert(label);
  }
  // Six labels in the set prove that no two of the six commands share a label.
  EXPECT_EQ(labels.size(), 6u);
  EXPECT_EQ(ProgressLabel(LongCommand::kFlag), "Flagging matching records...");
}

TEST(ProgressDelay, OnlyAHugeCopyShowsItsProgressAtOnce) {
  using std::chrono::milliseconds;
  // Doubles from 1 until CopyShowsProgressAtOnce agrees, so the test finds a size above the
  // threshold without knowing it; this relies on some power of two being large enough.
  uint64_t huge = 1;
  while (!CopyShowsProgressAtOnce(huge)) {
    huge *= 2;
  }
  EXPECT_EQ(ProgressDelay(LongCommand::kCopy, huge), milliseconds{0});
  // The third argument is the delay used otherwise; a huge copy still gets zero, even against 60
  // s.
  EXPECT_EQ(ProgressDelay(LongCommand::kCopy, huge, milliseconds{60'000}), milliseconds{0});
  EXPECT_EQ(ProgressDelay(LongCommand::kCopy, 10), kProgressDelay);
  // Many records to search, export or scan are no reason to skip the delay: most runs are quick.
  EXPECT_EQ(ProgressDelay(LongCommand::kFlag, huge), kProgressDelay);
  // For a command other than a copy, the delay passed in comes back as given.
  EXPECT_EQ(ProgressDelay(LongCommand::kExport, huge, milliseconds{7}), milliseconds{7});
  EXPECT_EQ(ProgressDelay(LongCommand::kGoTo, 0), kProgressDelay);
}

TEST(ClipboardFailureText, NamesEachFailureAndNothingForSuccess) {
  // Success maps to the empty text; the memory failure is only checked for the phrase it contains.
  EXPECT_EQ(ClipboardFailureText(ClipboardFailure::kNone), "");
  EXPECT_EQ(ClipboardFailureText(ClipboardFailure::kCannotOpen), "Cannot open the Clipboard");
  EXPECT_EQ(ClipboardFailureText(ClipboardFailure::kCannotEmpty), "Cannot empty the Clipboard");
  EXPECT_NE(ClipboardFailureText(ClipboardFailure::kNoMemory).find("not enough memory"),
            std::string_view::npos);
}

}  // namespace
}  // namespace pelmora
