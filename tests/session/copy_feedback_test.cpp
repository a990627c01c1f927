/*
 * Checks when a clipboard copy shows its progress at once and which message each copy outcome
 * gives.
 */
#include "session/copy_feedback.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(CopyFeedback, AMillionRowsWaitForTheDelayMoreShowProgressAtOnce) {
  EXPECT_FALSE(CopyShowsProgressAtOnce(0));
  // The bound is inclusive: exactly a million rows still waits for the delay.
  EXPECT_FALSE(CopyShowsProgressAtOnce(1'000'000));
  EXPECT_TRUE(CopyShowsProgressAtOnce(1'000'001));
}

TEST(CopyFeedback, OnlyFailuresHaveAMessage) {
  EXPECT_EQ(CopyFailureText(CopyOutcome::kTooLarge, uint64_t{512} << 20),
            "The selected rows make more than 512 MiB of text, too much for the clipboard. Select "
            "fewer rows and copy again, or write them to a file with File > Export.");
  // The size is shown in whole MiB rounded down, so one MiB plus 5 bytes reads "1 MiB".
  EXPECT_EQ(CopyFailureText(CopyOutcome::kTooLarge, (uint64_t{1} << 20) + 5),
            "The selected rows make more than 1 MiB of text, too much for the clipboard. Select "
            "fewer rows and copy again, or write them to a file with File > Export.");
  EXPECT_EQ(CopyFailureText(CopyOutcome::kOutOfMemory, 1),
            "There is not enough memory to copy the selected rows. Select fewer rows and copy "
            "again.");
  // Only kTooLarge and kOutOfMemory have a text; the other outcomes give an empty string.
  EXPECT_EQ(CopyFailureText(CopyOutcome::kDone, 1), "");
  EXPECT_EQ(CopyFailureText(CopyOutcome::kCancelled, 1), "");
  EXPECT_EQ(CopyFailureText(CopyOutcome::kBusy, 1), "");
}

}  // namespace
}  // namespace pelmora
