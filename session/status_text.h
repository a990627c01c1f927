#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logmodel/go_to.h"
#include "logmodel/record_export.h"
#include "session/number_text.h"

namespace pelmora {

// The texts of the main window's status bar, the same for every front end. Counts carry the
// digit grouping of the user's locale.

struct StatusCounts {
  bool hasLog = false;
  uint64_t records = 0;
  uint64_t flagged = 0;
  uint64_t selected = 0;
};

// "6,882,960 records · 1,204 flagged · 3 selected", or "No log open".
std::string CountsText(const StatusCounts& counts, const DigitGrouping& grouping);

// The focused row's record: "Record 4,711 · 14:30:05"; empty without one.
std::string FocusText(std::optional<uint32_t> record, std::string_view time,
                      const DigitGrouping& grouping);

// The outcome of a flag search: "1,204 records matched Description 'spam' in 0.31 s"; the text is
// left out for "All Entries", which takes none.
std::string SearchResultText(uint64_t matched, std::string_view fieldName, std::string_view text,
                             double seconds, const DigitGrouping& grouping);
std::string SearchCancelledText();

// Why a log could not be opened: "Cannot open /logs/a.pmlog: No such file or directory".
std::string OpenFailureText(std::string_view path, std::string_view reason);

// The outcome of Go to for the text typed; `recordCount` and `time` (the found record's Time as
// shown) complete the message.
std::string GoToResultText(const GoToResult& result, std::string_view typed, uint32_t recordCount,
                           std::string_view time, const DigitGrouping& grouping);

// The outcome of an export to `path`.
std::string ExportResultText(const ExportResult& result, std::string_view path, double seconds,
                             const DigitGrouping& grouping);

}  // namespace pelmora
