#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "logmodel/go_to_target.h"
#include "logmodel/record_time_search.h"

namespace pelmora {

class OpenLog;

enum class GoToOutcome {
  kFound,
  kNothingLoaded,      // the log has no records
  kNotUnderstood,      // the text is no record number, time or date
  kNoSuchRecord,       // a record number at or past the record count
  kNoRecordAtOrAfter,  // every record is earlier than the time asked for
  kCancelled,
};

struct GoToResult {
  GoToOutcome outcome = GoToOutcome::kNothingLoaded;
  uint32_t record = 0;           // kFound
  bool readEveryRecord = false;  // the times were out of order (see FindFirstRecordAtOrAfter)
};

// The raw Time value that a time target stands for in this log (the value whose rendering is
// that date and time), or nothing when the log has no records or the date cannot be converted.
//
// A time of day alone means its first showing at or after the first record's time, when that
// lies within the log (so 03:00 in a log running from 22:00 to 06:00 is the next morning);
// otherwise the first record's date (so 00:00:00 in a log starting at 00:00:05 is its first
// record, and 13:00 in a log ending at 12:00 finds nothing).
std::optional<int64_t> RawTimeOfTarget(const OpenLog& log, const GoToTarget& target);

// Go to: the record the text names, or the first record at or after the time it names.
GoToResult GoToRecordOrTime(const OpenLog& log, std::string_view text,
                            const ScanProgress& progress);

}  // namespace pelmora
