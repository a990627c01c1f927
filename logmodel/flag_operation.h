#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"

namespace pelmora {

// What one search does to the flags: Flag adds the records that pass, Unflag takes them away,
// Keep takes away the flagged records that do not pass (a search within the flagged), Invert
// flags exactly the records that were not flagged (it has no search).
enum class FlagOperation { kFlag, kUnflag, kKeep, kInvert };

// One operation with its search (field 0-7 and the text as typed; unused for Invert).
struct FlagStep {
  FlagOperation operation = FlagOperation::kFlag;
  int field = 0;
  std::string text;

  bool operator==(const FlagStep&) const = default;
};

// Applies the operation to `flags`, `matches` being the records its search flags (unused for
// Invert) in a log of `recordCount` records.
void ApplyFlagOperation(FlaggedList& flags, FlagOperation operation, const FlaggedList& matches,
                        uint32_t recordCount);

// Whether one record ends flagged after the steps in order, `passes(i)` telling whether it
// passes the search of step i: what records appended to a followed log go through.
template <typename Passes>
bool FlaggedBySteps(const std::vector<FlagStep>& steps, bool flagged, Passes&& passes) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    switch (steps[i].operation) {
      case FlagOperation::kFlag:
        flagged = flagged || passes(i);
        break;
      case FlagOperation::kUnflag:
        flagged = flagged && !passes(i);
        break;
      case FlagOperation::kKeep:
        flagged = flagged && passes(i);
        break;
      case FlagOperation::kInvert:
        flagged = !flagged;
        break;
    }
  }
  return flagged;
}

// The flags that the steps leave on the log's records, starting from none; nothing when
// `progress` cancelled a search.
std::optional<FlaggedList> ApplyFlagSteps(const OpenLog& log, const std::vector<FlagStep>& steps,
                                          const SearchProgress& progress = {},
                                          unsigned threads = 0);
// The same starting from `flags` (saved flags taken over, say), which end as the steps leave
// them; false, and `flags` as they were, when `progress` cancelled a search.
[[nodiscard]] bool ApplyFlagStepsTo(FlaggedList& flags, const OpenLog& log,
                                    const std::vector<FlagStep>& steps,
                                    const SearchProgress& progress = {}, unsigned threads = 0);

// The records among records[0, count) that the steps flag, ascending (starting from none), their
// text read in `encoding`.
std::vector<uint32_t> FlaggedByStepsAmong(const LogRecord* records, uint32_t count,
                                          const std::vector<FlagStep>& steps,
                                          const TextEncoding& encoding = TextEncoding());

}  // namespace pelmora
