/*
 * Decides when a copy shows its progress without the usual delay, and words the message for a copy
 * that failed.
 */
#include "session/copy_feedback.h"

namespace pelmora {

namespace {

constexpr uint64_t kLargeCopyRows = 1'000'000;

}  // namespace

bool CopyShowsProgressAtOnce(uint64_t selectedRows) {
  return selectedRows > kLargeCopyRows;
}

std::string CopyFailureText(CopyOutcome outcome, uint64_t limitBytes) {
  switch (outcome) {
    case CopyOutcome::kTooLarge:
      // The limit is shown in whole MiB, rounded down by the shift: 100,000,000 bytes shows as 95.
      return "The selected rows make more than " + std::to_string(limitBytes >> 20) +
             " MiB of text, too much for the clipboard. Select fewer rows and copy again, or write "
             "them to a file with File > Export.";
    case CopyOutcome::kOutOfMemory:
      return "There is not enough memory to copy the selected rows. Select fewer rows and copy "
             "again.";
    case CopyOutcome::kDone:
    case CopyOutcome::kCancelled:
    case CopyOutcome::kBusy:
      // These outcomes need no message, so they fall through to an empty text.
      break;
  }
  return {};
}

}  // namespace pelmora
