#include "session/log_set_go_to.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "logmodel/go_to_target.h"
#include "session/log_set.h"
#include "session/number_text.h"

namespace pelmora {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number of decimal digits, or nothing (also for one too large for a record).
std::optional<uint64_t> Digits(std::string_view text) {
  if (text.empty() || text.size() > 10) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

std::optional<std::size_t> LogNamed(const LogSet& logs, std::string_view name) {
  for (std::size_t log = 0; log < logs.LogCount(); ++log) {
    if (logs.NameOf(log) == name) {
      return log;
    }
  }
  // Its place among the logs when no log has that name.
  const std::optional<uint64_t> place = Digits(name);
  if (place && *place >= 1 && *place <= logs.LogCount()) {
    return static_cast<std::size_t>(*place - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<LogRecordTarget> ReadLogRecordTarget(const LogSet& logs, std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  // The last '#': a file name may hold one too.
  const std::size_t hash = trimmed.rfind('#');
  if (hash == std::string_view::npos || hash == 0) {
    return std::nullopt;
  }
  const std::string_view name = Trimmed(trimmed.substr(0, hash));
  const std::string_view number = Trimmed(trimmed.substr(hash + 1));
  LogRecordTarget target;
  const std::optional<std::size_t> log = LogNamed(logs, name);
  if (!log) {
    target.problem = "Go to: no log is named \"" + std::string(name) +
                     "\"; give its file name or " + "its place, 1 to " +
                     GroupedNumber(logs.LogCount());
    return target;
  }
  const uint32_t records = logs.LogAt(*log).RecordCount();
  const std::optional<uint64_t> record = Digits(number);
  if (!record || *record >= records) {
    target.problem = "Go to: " + logs.NameOf(*log) + " has no record \"" + std::string(number) +
                     "\"; its records are numbered 0 to " +
                     GroupedNumber(records == 0 ? 0 : records - 1);
    return target;
  }
  target.position = logs.PositionOf(static_cast<uint32_t>(*log), static_cast<uint32_t>(*record));
  if (!target.position) {
    target.problem =
        "Go to: record " + std::string(number) + " of " + logs.NameOf(*log) + " is not in the list";
  }
  return target;
}

GoToResult GoToInLogSet(const LogSet& logs, std::string_view text, const ScanProgress& progress) {
  if (!logs.Several()) {
    return GoToRecordOrTime(logs.First(), text, progress);
  }
  GoToResult result;
  const uint32_t count = logs.RecordCount();
  if (count == 0) {
    return result;
  }
  const std::optional<GoToTarget> target = ParseGoToTarget(text);
  if (!target) {
    result.outcome = GoToOutcome::kNotUnderstood;
    return result;
  }
  if (target->kind == GoToTarget::Kind::kRecord) {
    result.outcome = target->record < count ? GoToOutcome::kFound : GoToOutcome::kNoSuchRecord;
    result.record = static_cast<uint32_t>(std::min<uint64_t>(target->record, count));
    return result;
  }
  // The list is in time order: of each log's first record at or after the time, the one
  // earliest in the list is the first of them all. Logs are asked in the order in which they
  // start in the list, and one that starts after the best place found so far cannot better it:
  // with rotated logs the search ends in the log that holds the time.
  std::vector<std::pair<uint32_t, uint32_t>> starts;  // (first position, log)
  for (std::size_t log = 0; log < logs.LogCount(); ++log) {
    if (logs.LogAt(log).RecordCount() == 0) {
      continue;
    }
    if (const std::optional<uint32_t> first = logs.PositionOf(static_cast<uint32_t>(log), 0)) {
      starts.emplace_back(*first, static_cast<uint32_t>(log));
    }
  }
  std::sort(starts.begin(), starts.end());
  result.outcome = GoToOutcome::kNoRecordAtOrAfter;
  for (const auto& [start, log] : starts) {
    if (result.outcome == GoToOutcome::kFound && start >= result.record) {
      break;
    }
    const GoToResult found = GoToRecordOrTime(logs.LogAt(log), text, progress);
    if (found.outcome == GoToOutcome::kCancelled) {
      return found;
    }
    if (found.outcome != GoToOutcome::kFound) {
      continue;
    }
    const std::optional<uint32_t> position = logs.PositionOf(log, found.record);
    if (position && (result.outcome != GoToOutcome::kFound || *position < result.record)) {
      result.outcome = GoToOutcome::kFound;
      result.record = *position;
      result.readEveryRecord = result.readEveryRecord || found.readEveryRecord;
    }
  }
  return result;
}

}  // namespace pelmora
