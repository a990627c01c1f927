#pragma once

#include <string_view>

namespace pelmora {

// What the window says about a followed log that changed in a way growth does not cover. It
// stays until the log is reloaded or another one is opened.
enum class LiveStatus {
  kNone,
  kTruncated,  // the file lost records at its end; they are gone from the list
  kReplaced,   // another file stands under the name now (rotation), or it was rewritten
  kRemoved,    // nothing stands under the name now
};

// The status bar text for `status`; empty for kNone.
constexpr std::string_view LiveStatusText(LiveStatus status) {
  switch (status) {
    case LiveStatus::kNone:
      return {};
    case LiveStatus::kTruncated:
      return "The log file was cut short by another program; the rows past its end are gone. "
             "Press F5 to reload.";
    case LiveStatus::kReplaced:
      return "The log file was replaced by a new file of the same name. Press F5 to reload.";
    case LiveStatus::kRemoved:
      return "The log file was deleted or renamed. Press F5 to reload once it is back.";
  }
  return {};
}

}  // namespace pelmora
