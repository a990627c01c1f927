/*
 * Turns a Go to request into a record index. GoToRecordOrTime parses the text with ParseGoToTarget
 * and answers record numbers directly. For a time or date it asks RawTimeOfTarget for the raw Time
 * value, which is the local instant plus the log's TimeBase, and hands that to
 * FindFirstRecordAtOrAfter with the caller's progress. The search's outcome is then mapped onto
 * GoToOutcome.
 */
#include "logmodel/go_to.h"

#include "logmodel/open_log.h"

namespace pelmora {

namespace {

// Takes the calendar date of `date` moved by `dayOffset` days and the clock of `clock`;
// InstantOfLocalDateTime resolves skipped and repeated hours.
std::optional<int64_t> InstantOn(const LocalDateTime& date, const LocalDateTime& clock,
                                 int dayOffset) {
  LocalDateTime moment = date;
  moment.day += dayOffset;  // carried into the next month by the conversion
  moment.hour = clock.hour;
  moment.minute = clock.minute;
  moment.second = clock.second;
  return InstantOfLocalDateTime(moment);
}

}  // namespace

std::optional<int64_t> RawTimeOfTarget(const OpenLog& log, const GoToTarget& target) {
  const uint32_t count = log.RecordCount();
  // Record targets carry no time. An empty or unmapped log gives nothing to anchor a time of day
  // to.
  if (count == 0 || log.Records() == nullptr || target.kind == GoToTarget::Kind::kRecord) {
    return std::nullopt;
  }
  std::optional<int64_t> instant;
  if (target.kind == GoToTarget::Kind::kDateTime) {
    instant = InstantOfLocalDateTime(target.moment);
  } else {
    // Raw Time values are instants offset by TimeBase, so subtracting it gives the instants the
    // local-time conversion works on.
    const int64_t firstInstant = static_cast<int64_t>(log.RecordTime(0)) - log.TimeBase();
    const int64_t lastInstant = static_cast<int64_t>(log.RecordTime(count - 1)) - log.TimeBase();
    LocalDateTime firstDate;
    // A first instant the platform cannot convert falls back to the local date of instant 0, so a
    // time of day still gets a date.
    if (!LocalDateTimeOf(firstInstant, firstDate) && !LocalDateTimeOf(0, firstDate)) {
      return std::nullopt;
    }
    instant = InstantOn(firstDate, target.moment, 0);
    // For example, in a log running from 23:30 to 23:45 on one day, 10:00 that day is earlier than
    // the first record. 10:00 the next day lies past the last record, so the same-day instant
    // stays and the search lands on the first record.
    if (instant && *instant < firstInstant) {
      const std::optional<int64_t> nextDay = InstantOn(firstDate, target.moment, 1);
      if (nextDay && *nextDay <= lastInstant) {
        instant = nextDay;
      }
    }
  }
  if (!instant) {
    return std::nullopt;
  }
  // Converts back into the raw scale that FindFirstRecordAtOrAfter compares record times in.
  return *instant + log.TimeBase();
}

GoToResult GoToRecordOrTime(const OpenLog& log, std::string_view text,
                            const ScanProgress& progress) {
  GoToResult result;
  const std::optional<GoToTarget> target = ParseGoToTarget(text);
  if (!target) {
    result.outcome = GoToOutcome::kNotUnderstood;
    return result;
  }
  const uint32_t count = log.RecordCount();
  if (count == 0) {
    result.outcome = GoToOutcome::kNothingLoaded;
    return result;
  }
  if (target->kind == GoToTarget::Kind::kRecord) {
    if (target->record >= count) {
      result.outcome = GoToOutcome::kNoSuchRecord;
      return result;
    }
    result.outcome = GoToOutcome::kFound;
    result.record = static_cast<uint32_t>(target->record);
    return result;
  }
  // Nothing here also covers a date the platform cannot convert; it is reported as no record at or
  // after it.
  const std::optional<int64_t> rawTime = RawTimeOfTarget(log, *target);
  if (!rawTime) {
    result.outcome = GoToOutcome::kNoRecordAtOrAfter;
    return result;
  }
  const TimeSearchResult found = FindFirstRecordAtOrAfter(log, *rawTime, progress);
  // Copied whatever the outcome, cancelled included.
  result.readEveryRecord = found.readEveryRecord;
  switch (found.outcome) {
    case TimeSearchResult::Outcome::kFound:
      result.outcome = GoToOutcome::kFound;
      result.record = found.record;
      break;
    case TimeSearchResult::Outcome::kNone:
      result.outcome = GoToOutcome::kNoRecordAtOrAfter;
      break;
    case TimeSearchResult::Outcome::kCancelled:
      result.outcome = GoToOutcome::kCancelled;
      break;
  }
  return result;
}

}  // namespace pelmora
