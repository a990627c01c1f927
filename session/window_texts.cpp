/*
 * Turns long commands, clipboard failures and menu labels into the texts and delays a front end
 * shows. Each function is a plain lookup that keeps no state.
 */
#include "session/window_texts.h"

#include "session/copy_feedback.h"

namespace pelmora {

// For example "a&b" becomes "a&&b"; the reserve covers the input, and each doubled '&' grows the
// string past it.
std::string LiteralMenuText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    escaped += c;
    if (c == '&') {
      escaped += '&';
    }
  }
  return escaped;
}

std::string_view ProgressLabel(LongCommand command) {
  switch (command) {
    case LongCommand::kFlag:
      return "Flagging matching records...";
    case LongCommand::kGoTo:
      // A log whose times go backwards is read from the start: that may take a while.
      return "Looking for the time...";
    case LongCommand::kExport:
      return "Exporting...";
    case LongCommand::kCopy:
      return "Copying the selected rows...";
    case LongCommand::kUnflag:
      return "Unflagging matching records...";
    case LongCommand::kKeep:
      return "Keeping the flagged records that match...";
    case LongCommand::kCountValues:
      return "Counting values...";
  }
  // Reached only by a value outside the enum; the label is then empty.
  return {};
}

std::chrono::milliseconds ProgressDelay(LongCommand command, uint64_t items,
                                        std::chrono::milliseconds usual) {
  // Copy is the only command that can skip the delay, when CopyShowsProgressAtOnce judges the row
  // count large enough.
  if (command == LongCommand::kCopy && CopyShowsProgressAtOnce(items)) {
    return std::chrono::milliseconds{0};
  }
  return usual;
}

std::string_view ClipboardFailureText(ClipboardFailure failure) {
  switch (failure) {
    case ClipboardFailure::kNone:
      return {};
    case ClipboardFailure::kCannotOpen:
      return "Cannot open the Clipboard";
    case ClipboardFailure::kCannotEmpty:
      return "Cannot empty the Clipboard";
    case ClipboardFailure::kNoMemory:
      return "There is not enough memory to copy the selected rows. Select fewer rows and copy "
             "again.";
  }
  // A value outside the enum gets no message.
  return {};
}

}  // namespace pelmora
