/*
 * Builds the status bar's texts from the counts and outcomes its callers pass in. Every number
 * goes through GroupedNumber with the caller's digit grouping, and parts are joined by a middle
 * dot between blanks. Small helpers format a counted noun, seconds, a quoted term and a byte size
 * for the public functions to share.
 */
#include "session/status_text.h"

#include <cstdio>

namespace pelmora {

namespace {

constexpr std::string_view kSeparator = " \xC2\xB7 ";  // a middle dot between blanks

// The noun follows the count: 1 takes `one`, while 0 and every other count take `many` ("0
// records").
std::string Plural(uint64_t count, std::string_view one, std::string_view many,
                   const DigitGrouping& grouping) {
  return GroupedNumber(count, grouping) + " " + std::string(count == 1 ? one : many);
}

std::string Seconds(double seconds) {
  char text[32];
  // A negative duration prints as 0.00 s, and two decimals are kept, so 0.314 gives "0.31 s".
  std::snprintf(text, sizeof text, "%.2f s", seconds < 0 ? 0.0 : seconds);
  return text;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string Megabytes(uint64_t bytes) {
  char text[32];
  // Below a million bytes the size is given in kilobytes, so 999,999 bytes show as "1000.0 kB" and
  // 1,500,000 as "1.5 MB".
  if (bytes < 1'000'000) {
    std::snprintf(text, sizeof text, "%.1f kB", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

}  // namespace

std::string CountsText(const StatusCounts& counts, const DigitGrouping& grouping) {
  if (!counts.hasLog) {
    return "No log open";
  }
  // Only the records count takes a plural; "flagged" and "selected" read the same for any number.
  return Plural(counts.records, "record", "records", grouping) + std::string(kSeparator) +
         GroupedNumber(counts.flagged, grouping) + " flagged" + std::string(kSeparator) +
         GroupedNumber(counts.selected, grouping) + " selected";
}

std::string FocusText(std::optional<uint32_t> record, std::string_view time,
                      const DigitGrouping& grouping) {
  if (!record) {
    return {};
  }
  std::string text = "Record " + GroupedNumber(*record, grouping);
  if (!time.empty()) {
    text += std::string(kSeparator) + std::string(time);
  }
  return text;
}

std::string SearchResultText(uint64_t matched, std::string_view fieldName, std::string_view text,
                             double seconds, const DigitGrouping& grouping) {
  std::string result =
      Plural(matched, "record", "records", grouping) + " matched " + std::string(fieldName);
  // The field is matched by its exact name, so only "All Entries" drops the quoted search term.
  if (fieldName != "All Entries") {
    result += " " + Quoted(text);
  }
  return result + " in " + Seconds(seconds);
}

std::string SearchCancelledText() {
  return "Search cancelled; the flags are as they were";
}

std::string OpenFailureText(std::string_view path, std::string_view reason) {
  std::string text = "Cannot open " + std::string(path);
  if (!reason.empty()) {
    text += ": " + std::string(reason);
  }
  return text;
}

std::string GoToResultText(const GoToResult& result, std::string_view typed, uint32_t recordCount,
                           std::string_view time, const DigitGrouping& grouping) {
  switch (result.outcome) {
    case GoToOutcome::kFound: {
      std::string text = "Went to record " + GroupedNumber(result.record, grouping);
      if (!time.empty()) {
        text += std::string(kSeparator) + std::string(time);
      }
      if (result.readEveryRecord) {
        text += " (the log's times go backwards, so it was read from the start)";
      }
      return text;
    }
    case GoToOutcome::kNothingLoaded:
      return "Go to: the log has no records";
    case GoToOutcome::kNotUnderstood:
      return "Go to: " + Quoted(typed) +
             " is no record number (1204), time (14:30:05) or date (2026-12-08 14:30)";
    case GoToOutcome::kNoSuchRecord:
      // With no records the upper bound shows as 0 rather than the unsigned wrap of recordCount -
      // 1.
      return "Go to: there is no record " + Quoted(typed) + "; the records are numbered 0 to " +
             GroupedNumber(recordCount == 0 ? 0 : recordCount - 1, grouping);
    case GoToOutcome::kNoRecordAtOrAfter:
      return "Go to: no record at or after " + Quoted(typed);
    case GoToOutcome::kCancelled:
      return "Go to cancelled";
  }
  // Reached only for an outcome value outside the listed cases; the text is then empty.
  return {};
}

std::string ExportResultText(const ExportResult& result, std::string_view path, double seconds,
                             const DigitGrouping& grouping) {
  switch (result.outcome) {
    case ExportOutcome::kDone:
      return "Exported " + Plural(result.records, "record", "records", grouping) + " to " +
             std::string(path) + " (" + Megabytes(result.bytes) + ") in " + Seconds(seconds);
    case ExportOutcome::kCancelled:
      return "Export cancelled; " + std::string(path) + " was not written";
    case ExportOutcome::kFailed:
      // kFailed breaks out to the line after the switch, which also serves any unlisted outcome,
      // so every call returns a text.
      break;
  }
  return "Export failed; nothing was written: " + result.error;
}

}  // namespace pelmora
