#pragma once

#include <vector>

#include "logmodel/record_statistics.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

class FlaggedList;
class OpenLog;

// One log of several whose records are counted together, and which of its records count: every
// one (`among` null) or those in `among`, numbered by the log's own records.
struct LogToCount {
  const OpenLog* log = nullptr;
  const FlaggedList* among = nullptr;
};

struct LogsStatistics {
  RecordStatistics statistics;
  // The encoding of the tallied text values: the logs' own, or UTF-8 when the logs are read in
  // different encodings (one found ASCII, another UTF-8), so that the same text is one value.
  TextEncoding valuesEncoding;
};

// Counts the records of several logs by `key` as CountRecords counts one: a value's count is the
// sum of its counts in each log (where the logs' records stand among each other does not change
// it), so each log is counted alone, on every core, and the tallies merged. `progress` hears of
// the records looked at in all logs together. Stops at a cancel, and after a log cut short while
// it was read (logCut: the counts end with the last record that log still held).
LogsStatistics CountRecordsOfLogs(const std::vector<LogToCount>& logs, StatisticKey key,
                                  unsigned threads, const SearchProgress& progress);

}  // namespace pelmora
