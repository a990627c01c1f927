#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logmodel/go_to.h"

namespace pelmora {

class LogSet;

// Go to "LOG#N" among several logs: LOG is a log's file name or its 1-based place among them,
// N the record's number within that log.
struct LogRecordTarget {
  std::optional<uint32_t> position;  // the record's place in the list
  std::string problem;               // what is wrong with the text, when no position
};
// Nothing when the text is not of that form (no '#' after something else).
std::optional<LogRecordTarget> ReadLogRecordTarget(const LogSet& logs, std::string_view text);

// Go to by a record number (a place in the list), a time or a date over the logs: the first
// record at or after the time in any of them. One log is GoToRecordOrTime.
GoToResult GoToInLogSet(const LogSet& logs, std::string_view text, const ScanProgress& progress);

}  // namespace pelmora
