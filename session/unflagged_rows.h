#pragma once

#include <cstdint>
#include <optional>

#include "session/view_switch_selection.h"

namespace pelmora {

class FlaggedList;
class SelectionController;

// The rows of the unflagged-only view, the complement of the flags among `recordCount` records:
// row r shows the r-th record without a flag.

// How many records carry no flag.
uint32_t UnflaggedCount(const FlaggedList& flags, uint32_t recordCount);

// The record shown at `row`, or nothing past the last unflagged record. A binary search over the
// flags' ranks, O(log² n), never a walk.
std::optional<uint32_t> UnflaggedRecordAt(const FlaggedList& flags, uint32_t recordCount,
                                          uint32_t row);

// The row of the first unflagged record at or after `record`: the unflagged records before it.
uint32_t UnflaggedRowAtOrAfter(const FlaggedList& flags, uint32_t record);

// From rows that are records to rows of the unflagged view: flagged records drop out, the focus
// stays on its record or goes to the next unflagged one (the last one when none follows). A few
// rank look-ups per range.
ViewSelection SelectionInUnflaggedView(const FlaggedList& flags, uint32_t recordCount,
                                       const SelectionController& all);

// From rows of the unflagged view back to records. A range costs a step per flag that lies
// inside it (the flagged records split it).
ViewSelection SelectionFromUnflaggedView(const FlaggedList& flags, uint32_t recordCount,
                                         const SelectionController& unflagged);

}  // namespace pelmora
