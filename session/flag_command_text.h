#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logmodel/flag_operation.h"
#include "session/number_text.h"

namespace pelmora {

// The status-bar texts of the commands that shape the flags, worded as the Flag search's result
// (status_text.h). Counts carry the digit grouping of the user's locale; the search text is left
// out for "All Entries", which takes none.

inline constexpr std::string_view kClearFlagsCommand = "Clear Flags";

// The search field's name for the field box's index; an index out of range names the nearest.
std::string SearchFieldName(int field);

// What a flag command was, as Undo names it: "Unflag IP Address '10.1'", "Invert Flags".
std::string FlagStepText(const FlagStep& step);

// "1,204 records unflagged by IP Address '10.1' in 0.31 s"
std::string UnflagResultText(uint64_t unflagged, int field, std::string_view text, double seconds,
                             const DigitGrouping& grouping);

// "1,204 flagged records kept by IP Address '10.1', 96 unflagged in 0.31 s"
std::string KeepResultText(uint64_t kept, uint64_t unflagged, int field, std::string_view text,
                           double seconds, const DigitGrouping& grouping);

// "312 records flagged by tracing message 'A1B2' in 0.04 s": the records the trace found, flagged
// before or not.
std::string TraceResultText(uint64_t traced, std::string_view messageId, double seconds,
                            const DigitGrouping& grouping);

// "Flags inverted: 1,204 records flagged, 96 unflagged"
std::string InvertResultText(uint64_t flagged, uint64_t unflagged, const DigitGrouping& grouping);

// "Undone: Unflag IP Address '10.1'; 1,204 records flagged"
std::string UndoResultText(std::string_view command, uint64_t flagged,
                           const DigitGrouping& grouping);
std::string NothingToUndoText();

}  // namespace pelmora
