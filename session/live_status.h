#pragma once

#include <string_view>

namespace pelmora {

// What the window says about a followed log that changed in a way growth does not cover. It
// stays until the log is reloaded or another one is opened.
enum class LiveStatus {
  kNone,
  kTruncated,     // the file lost records at its end; they are gone from the list
  kCut,           // the file was cut short and written anew; the rows show its new records
  kMisaligned,    // cut inside a record and written on: the rows after the cut are garbage
  kTimeBaseKept,  // reloaded after a cut: the times stay on the log's time base
  kCountCapped,   // more records than the list can index; the rest cannot be shown
  kReplaced,      // another file stands under the name now (rotation)
  kRemoved,       // nothing stands under the name now
};

// The status bar text for `status`; empty for kNone.
constexpr std::string_view LiveStatusText(LiveStatus status) {
  switch (status) {
    case LiveStatus::kNone:
      return {};
    case LiveStatus::kTruncated:
      return "The log file was cut short by another program; the rows past its end are gone "
             "and its new records are followed.";
    case LiveStatus::kCut:
      return "The log file was cut short and written anew by another program; the rows show "
             "its new records, with times on the time base the log had before the cut.";
    case LiveStatus::kMisaligned:
      return "The log file was cut inside a record and is written on: the rows after the cut "
             "do not line up with the records and show garbage.";
    case LiveStatus::kTimeBaseKept:
      return "Reloaded after the log file was cut: the times stay on the time base the log had "
             "before the cut, as its new first record carries none.";
    case LiveStatus::kCountCapped:
      return "The log file holds more than 4,294,967,295 records; only the first "
             "4,294,967,295 can be shown.";
    case LiveStatus::kReplaced:
      return "The log file was replaced by a new file of the same name. Press F5 to reload.";
    case LiveStatus::kRemoved:
      return "The log file was deleted or renamed. Press F5 to reload once it is back.";
  }
  return {};
}

}  // namespace pelmora
