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
// flags exactly the records that were not flagged (it has no search). Trace flags the records of
// a message's conversations (message_trace.h); its field is always MessageId.
enum class FlagOperation { kFlag, kUnflag, kKeep, kInvert, kTrace };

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
// passes the search of step i: what records appended to a followed log go through. A record alone
// cannot tell which conversation it continues, so for a Trace step it passes when it carries the
// message's MessageId; a reload traces the whole conversation again.
template <typename Passes>
bool FlaggedBySteps(const std::vector<FlagStep>& steps, bool flagged, Passes&& passes) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    switch (steps[i].operation) {
      case FlagOperation::kFlag:
      case FlagOperation::kTrace:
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

// The records the step's search finds in the log (the trace's records for Trace); nothing when
// `progress` cancelled it.
std::optional<FlaggedList> StepMatches(const OpenLog& log, const FlagStep& step,
                                       const SearchProgress& progress = {}, unsigned threads = 0);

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
