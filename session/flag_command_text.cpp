/*
 * Words the status-bar results of the flag commands and the names Undo gives them. Counts go
 * through GroupedNumber with the caller's grouping and take the singular only for exactly one.
 * Times go through Seconds. The search field and text go through SearchText, so a result names its
 * search the same way FlagStepText does.
 */
#include "session/flag_command_text.h"

#include <algorithm>
#include <cstdio>

#include "logmodel/flag_query.h"

namespace pelmora {
namespace {

std::string Plural(uint64_t count, std::string_view one, std::string_view many,
                   const DigitGrouping& grouping) {
  // Only a count of exactly 1 takes the singular: 0 reads "0 records".
  return GroupedNumber(count, grouping) + " " + std::string(count == 1 ? one : many);
}

std::string Seconds(double seconds) {
  char text[32];
  // A negative time prints as "0.00 s", and 0.314 prints as "0.31 s".
  std::snprintf(text, sizeof text, "%.2f s", seconds < 0 ? 0.0 : seconds);
  return text;
}

// "IP Address '10.1'", or "All Entries" alone.
std::string SearchText(int field, std::string_view text) {
  std::string name = SearchFieldName(field);
  // All Entries takes no text, so the quotes are left out even when `text` is not empty.
  if (field == static_cast<int>(SearchField::kAllEntries)) {
    return name;
  }
  return name + " '" + std::string(text) + "'";
}

}  // namespace

std::string SearchFieldName(int field) {
  const int last = static_cast<int>(kSearchFieldNames.size()) - 1;
  // Clamping makes any index usable: -3 names field 0 and 99 names the last field.
  return std::string(kSearchFieldNames[static_cast<std::size_t>(std::clamp(field, 0, last))]);
}

std::string FlagStepText(const FlagStep& step) {
  switch (step.operation) {
    case FlagOperation::kFlag:
      return "Flag " + SearchText(step.field, step.text);
    case FlagOperation::kUnflag:
      return "Unflag " + SearchText(step.field, step.text);
    case FlagOperation::kKeep:
      return "Keep " + SearchText(step.field, step.text);
    case FlagOperation::kTrace:
      return "Trace Message '" + std::string(step.text) + "'";
    case FlagOperation::kInvert:
      // kInvert breaks out to the return below. A value matching no case ends up there too, so
      // every path returns a text.
      break;
  }
  return "Invert Flags";
}

std::string TraceResultText(uint64_t traced, std::string_view messageId, double seconds,
                            const DigitGrouping& grouping) {
  return Plural(traced, "record", "records", grouping) + " flagged by tracing message '" +
         std::string(messageId) + "' in " + Seconds(seconds);
}

std::string UnflagResultText(uint64_t unflagged, int field, std::string_view text, double seconds,
                             const DigitGrouping& grouping) {
  return Plural(unflagged, "record", "records", grouping) + " unflagged by " +
         SearchText(field, text) + " in " + Seconds(seconds);
}

std::string KeepResultText(uint64_t kept, uint64_t unflagged, int field, std::string_view text,
                           double seconds, const DigitGrouping& grouping) {
  // Only the kept count is pluralised. The unflagged count follows as a bare grouped number ("96
  // unflagged").
  return Plural(kept, "flagged record", "flagged records", grouping) + " kept by " +
         SearchText(field, text) + ", " + GroupedNumber(unflagged, grouping) + " unflagged in " +
         Seconds(seconds);
}

std::string InvertResultText(uint64_t flagged, uint64_t unflagged, const DigitGrouping& grouping) {
  return "Flags inverted: " + Plural(flagged, "record", "records", grouping) + " flagged, " +
         GroupedNumber(unflagged, grouping) + " unflagged";
}

std::string UndoResultText(std::string_view command, uint64_t flagged,
                           const DigitGrouping& grouping) {
  return "Undone: " + std::string(command) + "; " + Plural(flagged, "record", "records", grouping) +
         " flagged";
}

std::string NothingToUndoText() {
  return "Nothing to undo";
}

}  // namespace pelmora
