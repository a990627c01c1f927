#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logmodel/flag_search.h"
#include "logmodel/value_tally.h"

namespace pelmora {

class FlaggedList;
class OpenLog;

// What records are counted by: a field's value, the first word of the Description (up to the
// first space, leading spaces skipped), or the minute, hour or day of the local clock that the
// record's time falls in (the Time column with its date).
enum class StatisticKey {
  kThread,
  kObject,
  kEvent,
  kIpAddress,
  kMessageId,
  kFirstWord,
  kMinute,
  kHour,
  kDay
};

// The key a name gives: "thread", "object", "event", "ip", "messageid", "word", "minute", "hour",
// "day", in any case, or a search field's name as the field box shows it ("IP Address"; the
// Description gives its first word). Nothing for anything else.
std::optional<StatisticKey> StatisticKeyNamed(std::string_view name);
bool IsTimeKey(StatisticKey key);

struct RecordStatistics {
  // Numbers and times are kept as keys that sort in their order (see StatisticValueText).
  ValueTally tally;
  uint64_t counted = 0;   // records looked at (flagged ones only, where flags were given)
  uint64_t timeless = 0;  // time keys: records whose time the local clock cannot show (not tallied)
  bool logCut = false;    // another program cut the log short while it was read
  bool cancelled = false;
};

// Counts the records of `log` by `key`, every record or only those in `among`, reading the file
// in chunks on up to `threads` threads (0: every hardware thread, at most kMaxCountingThreads, as
// each holds a tally of its own). Memory: the tallies, each bounded as ValueTally says, and one
// chunk per thread, whatever the log's size. Time buckets follow the records' order in the file
// and cost a clock conversion only when a record leaves the bucket of the one before.
RecordStatistics CountRecords(const OpenLog& log, StatisticKey key, const FlaggedList* among,
                              unsigned threads, const SearchProgress& progress);
inline constexpr unsigned kMaxCountingThreads = 4;

// The text of a tallied key: the value's bytes as stored (in the log's encoding) for the IP
// Address, MessageId and first word; the decimal number for Thread, Object and Event; the bucket's
// start as ISO 8601 on the local clock ("2024-07-03T22:00:00") for the time keys.
std::string StatisticValueText(StatisticKey key, std::string_view tallied);

}  // namespace pelmora
