/*
 * Counts the records of several logs as one list by calling CountRecords on each in turn and
 * merging the tallies and the counted and timeless totals into one RecordStatistics. For text
 * keys, values from logs in differing encodings are converted to UTF-8 before merging so that
 * equal values meet. Otherwise the first log's encoding describes every value.
 */
#include "logmodel/record_statistics_of_logs.h"

#include <algorithm>

#include "logmodel/encoded_text.h"
#include "logmodel/flagged_list.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

bool IsTextKey(StatisticKey key) {
  return key == StatisticKey::kIpAddress || key == StatisticKey::kMessageId ||
         key == StatisticKey::kFirstWord;
}

}  // namespace

LogsStatistics CountRecordsOfLogs(const std::vector<LogToCount>& logs, StatisticKey key,
                                  unsigned threads, const SearchProgress& progress) {
  LogsStatistics result;
  if (logs.empty()) {
    return result;
  }
  const TextEncoding& first = logs.front().log->Encoding();
  // Only text keys depend on the encoding; numbers and bucket starts are OrderedKey strings.
  const bool mixed = IsTextKey(key) && std::any_of(logs.begin(), logs.end(), [&](const auto& each) {
                       return !(each.log->Encoding() == first);
                     });
  result.valuesEncoding = mixed ? TextEncoding::Utf8() : first;
  RecordStatistics& total = result.statistics;
  uint64_t before = 0;
  for (const LogToCount& each : logs) {
    const uint32_t count = each.log->RecordCount();
    if (count == 0 || (each.among != nullptr && each.among->Empty())) {
      before += count;
      continue;
    }
    // Each log's progress is offset by the records of the logs before it, skipped ones included,
    // so one running figure covers the whole list.
    const SearchProgress inThisLog =
        progress ? SearchProgress([&](uint64_t tested) { return progress(before + tested); })
                 : SearchProgress();
    const RecordStatistics one = CountRecords(*each.log, key, each.among, threads, inThisLog);
    // On cancel, the totals keep what earlier logs contributed, with cancelled set.
    if (one.cancelled) {
      total.cancelled = true;
      return result;
    }
    if (mixed) {
      ValueTally inUtf8;
      for (const auto& [value, tallied] : one.tally.InValueOrder()) {
        inUtf8.Add(Utf8Of(value, each.log->Encoding()), tallied);
      }
      total.tally.Merge(inUtf8);
    } else {
      total.tally.Merge(one.tally);
    }
    total.counted += one.counted;
    total.timeless += one.timeless;
    if (one.logCut) {
      // The counts end with the last record the cut log still held; the logs after it are not
      // counted, so that the counts stand for the list up to one place.
      total.logCut = true;
      return result;
    }
    before += count;
  }
  return result;
}

}  // namespace pelmora
