/*
 * Counts a log's records by a chosen key into a ValueTally. CountRecords splits the records among
 * threads, each with its own RangeCount. It runs ScanLogFile with a block callback that sends each
 * block to its range's count, and merges the counts when the scan ends. Numbers and bucket starts
 * are tallied as OrderedKey strings whose byte order is their numeric order, and
 * StatisticValueText turns such a key back into text.
 */
#include "logmodel/record_statistics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/local_date_time.h"
#include "logmodel/log_record.h"
#include "logmodel/open_log.h"
#include "logmodel/parallel_scan.h"
#include "logmodel/text_case.h"

namespace pelmora {

namespace {

// A signed number as eight bytes whose byte order is the numbers' order.
std::string OrderedKey(int64_t number) {
  // Flipping the sign bit and writing the bits most significant first puts -1 (7F FF … FF) before
  // 0 (80 00 … 00) before 1 (80 00 … 01), so keys compare bytewise as the numbers do.
  const uint64_t bits = static_cast<uint64_t>(number) ^ (uint64_t{1} << 63);
  std::string key(8, '\0');
  for (int i = 0; i < 8; ++i) {
    key[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
  }
  return key;
}

int64_t NumberOfKey(std::string_view key) {
  uint64_t bits = 0;
  for (std::size_t i = 0; i < 8 && i < key.size(); ++i) {
    bits = bits << 8 | static_cast<unsigned char>(key[i]);
  }
  return static_cast<int64_t>(bits ^ (uint64_t{1} << 63));
}

// For "  open file" the leading spaces are skipped and "open" comes back; text that is empty or
// all spaces gives an empty view.
std::string_view FirstWord(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return {};
  }
  text.remove_prefix(start);
  return text.substr(0, text.find(' '));
}

// The local-clock bucket an instant falls in, remembered while the records stay in it.
class BucketFinder {
 public:
  explicit BucketFinder(StatisticKey unit) : unit_(unit) {}

  std::optional<int64_t> StartOf(int64_t t) {
    // Consecutive records in the same bucket are answered from the remembered bounds without a
    // clock conversion.
    if (known_ && start_ <= t && t < end_) {
      return start_;
    }
    LocalDateTime moment;
    if (!LocalDateTimeOf(t, moment)) {
      return std::nullopt;
    }
    // For the hour unit, 14:37:12 becomes 14:00:00 and `next` 15:00:00; the instants of these two
    // give the bucket's bounds.
    moment.second = 0;
    if (unit_ != StatisticKey::kMinute) {
      moment.minute = 0;
    }
    if (unit_ == StatisticKey::kDay) {
      moment.hour = 0;
    }
    LocalDateTime next = moment;
    if (unit_ == StatisticKey::kMinute) {
      ++next.minute;
    } else if (unit_ == StatisticKey::kHour) {
      ++next.hour;
    } else {
      ++next.day;
    }
    const std::optional<int64_t> start = InstantOfLocalDateTime(moment);
    const std::optional<int64_t> end = InstantOfLocalDateTime(next);
    // Without a start there is no bucket and the record counts as timeless; a missing end only
    // stops the bucket from being remembered.
    if (!start) {
      return std::nullopt;
    }
    // A bucket whose start the clock skipped (daylight saving) is not remembered: its bounds
    // are not those of the instants in it.
    known_ = end.has_value() && *start <= t && t < *end;
    if (known_) {
      start_ = *start;
      end_ = *end;
    }
    return start;
  }

 private:
  StatisticKey unit_;
  bool known_ = false;
  int64_t start_ = 0;
  int64_t end_ = 0;
};

// What one thread counts: its own tally, so that no two threads share anything while they run.
struct RangeCount {
  explicit RangeCount(StatisticKey key) : buckets(key) {}
  ValueTally tally;
  BucketFinder buckets;
  uint64_t seen = 0;
  uint64_t timeless = 0;
};

// Field keys tally the value itself and time keys the start of the record's bucket; a record the
// local clock cannot place adds to `timeless` instead of the tally.
void CountRecord(const LogRecord& record, StatisticKey key, int64_t timeBase, RangeCount& count) {
  switch (key) {
    case StatisticKey::kThread:
      count.tally.Add(OrderedKey(record.thread));
      return;
    case StatisticKey::kObject:
      count.tally.Add(OrderedKey(record.object));
      return;
    case StatisticKey::kEvent:
      count.tally.Add(OrderedKey(record.event));
      return;
    case StatisticKey::kIpAddress:
      count.tally.Add(IpAddressText(record));
      return;
    case StatisticKey::kMessageId:
      count.tally.Add(MessageIdText(record));
      return;
    case StatisticKey::kFirstWord:
      count.tally.Add(FirstWord(DescriptionText(record)));
      return;
    case StatisticKey::kMinute:
    case StatisticKey::kHour:
    case StatisticKey::kDay:
      if (const std::optional<int64_t> start =
              count.buckets.StartOf(static_cast<int64_t>(record.time) - timeBase)) {
        count.tally.Add(OrderedKey(*start));
      } else {
        ++count.timeless;
      }
      return;
  }
}

}  // namespace

std::optional<StatisticKey> StatisticKeyNamed(std::string_view name) {
  struct Name {
    std::string_view text;
    StatisticKey key;
  };
  static constexpr std::array<Name, 15> kNames = {{
      {"thread", StatisticKey::kThread},
      {"object", StatisticKey::kObject},
      {"event", StatisticKey::kEvent},
      {"ip", StatisticKey::kIpAddress},
      {"messageid", StatisticKey::kMessageId},
      {"word", StatisticKey::kFirstWord},
      {"minute", StatisticKey::kMinute},
      {"hour", StatisticKey::kHour},
      {"day", StatisticKey::kDay},
      {"thread id", StatisticKey::kThread},
      {"object id", StatisticKey::kObject},
      {"event id", StatisticKey::kEvent},
      {"ip address", StatisticKey::kIpAddress},
      {"description", StatisticKey::kFirstWord},
      {"message id", StatisticKey::kMessageId},
  }};
  std::string lower(name);
  // Folds the name to lower case and matches it whole, so "IP Address" finds "ip address".
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiFold);
  for (const Name& entry : kNames) {
    if (entry.text == lower) {
      return entry.key;
    }
  }
  return std::nullopt;
}

bool IsTimeKey(StatisticKey key) {
  return key == StatisticKey::kMinute || key == StatisticKey::kHour || key == StatisticKey::kDay;
}

RecordStatistics CountRecords(const OpenLog& log, StatisticKey key, const FlaggedList* among,
                              unsigned threads, const SearchProgress& progress) {
  RecordStatistics result;
  const uint32_t count = log.RecordCount();
  if (count == 0 || (among != nullptr && among->Empty())) {
    return result;
  }
  // Zero asks for the hardware's count, and a reported count of zero still gives one thread; no
  // more than kMaxCountingThreads are used.
  const unsigned wanted =
      threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
  ScanRanges ranges = ScanRanges::Split(count, std::min(wanted, kMaxCountingThreads));
  std::vector<std::unique_ptr<RangeCount>> counts;
  // At least one RangeCount exists even if Split gives no ranges, so the clamped index below
  // always has a target.
  for (std::size_t r = 0; r < std::max<std::size_t>(ranges.Size(), 1); ++r) {
    counts.push_back(std::make_unique<RangeCount>(key));
  }
  const int64_t timeBase = log.TimeBase();
  // upper_bound finds the first bound past the block's first index, and the range is the one
  // before it: with bounds 0, 250 and 500, a block starting at 300 falls in range 1.
  const BlockTest countBlock = [&](const LogRecord* block, uint32_t size, uint64_t firstIndex, bool,
                                   std::vector<uint32_t>&) {
    // Each range runs on its own thread, from its own first record.
    const auto range = static_cast<std::size_t>(
        std::upper_bound(ranges.bounds.begin(), ranges.bounds.end(), firstIndex) -
        ranges.bounds.begin() - 1);
    RangeCount& mine = *counts[std::min(range, counts.size() - 1)];
    mine.seen += size;
    for (uint32_t i = 0; i < size; ++i) {
      // With `among` given, only flagged records are counted, but `seen` counts every record
      // scanned, which is what reveals a cut log.
      if (among == nullptr || among->Contains(static_cast<uint32_t>(firstIndex + i))) {
        CountRecord(block[i], key, timeBase, mine);
      }
    }
  };
  const ChunkSink noMatches = [](std::size_t, const std::vector<uint32_t>&) {};
  ScanOutcome outcome = ScanLogFile(log, countBlock, ranges, progress, noMatches);
  // When no thread could be started, the scan is redone on one range with a fresh count, dropping
  // anything the first attempt tallied.
  if (outcome == ScanOutcome::kNoThreads) {
    counts.resize(1);
    *counts[0] = RangeCount(key);
    ranges = ScanRanges::Split(count, 1);
    outcome = ScanLogFile(log, countBlock, ranges, progress, noMatches);
  }
  uint64_t seen = 0;
  for (const std::unique_ptr<RangeCount>& part : counts) {
    result.tally.Merge(part->tally);
    result.timeless += part->timeless;
    seen += part->seen;
  }
  result.cancelled = outcome == ScanOutcome::kCancelled;
  // A scan that was not cancelled but saw fewer records than the log held means the file ended
  // early.
  result.logCut = !result.cancelled && seen < count;
  result.counted = result.tally.Total() + result.timeless;
  return result;
}

std::string StatisticValueText(StatisticKey key, std::string_view tallied) {
  switch (key) {
    case StatisticKey::kThread:
    case StatisticKey::kObject:
    case StatisticKey::kEvent:
      return std::to_string(NumberOfKey(tallied));
    case StatisticKey::kIpAddress:
    case StatisticKey::kMessageId:
    case StatisticKey::kFirstWord:
      return std::string(tallied);
    case StatisticKey::kMinute:
    case StatisticKey::kHour:
    case StatisticKey::kDay:
      break;
  }
  // Time keys reach here; a bucket start the local clock cannot show is written as "--".
  LocalDateTime moment;
  if (!LocalDateTimeOf(NumberOfKey(tallied), moment)) {
    return "--";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", moment.year, moment.month,
                moment.day, moment.hour, moment.minute, moment.second);
  return text;
}

}  // namespace pelmora
