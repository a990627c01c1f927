/*
 * Maps between record indices and the rows of the unflagged-only view, and carries selections
 * across when the view is switched. Every mapping rests on the flags' Rank, used here as the
 * number of flagged records below an index, and on their Count. UnflaggedRowAtOrAfter subtracts
 * that rank from the record index, and UnflaggedRecordAt inverts it by binary search. The two
 * selection functions apply these mappings to each selected range and to the focus and anchor.
 */
#include "session/unflagged_rows.h"

#include <algorithm>

#include "logmodel/flagged_list.h"
#include "session/selection_controller.h"

namespace pelmora {
namespace {

// Joins a run that starts right after the last one: (3,5) then (6,8) become (3,8). The 64-bit sum
// keeps a last of UINT32_MAX from wrapping.
void AddRun(std::vector<RowRange>& out, uint32_t first, uint32_t last) {
  if (!out.empty() && uint64_t{out.back().last} + 1 == first) {
    out.back().last = last;
  } else {
    out.push_back({first, last});
  }
}

// The row near `record` in the unflagged view: its own, the next unflagged record's, or the last
// row when none follows; -1 without rows.
int64_t RowNear(const FlaggedList& flags, uint32_t rows, int64_t record) {
  // A negative record means no focus or anchor.
  if (record < 0 || rows == 0) {
    return -1;
  }
  // A record past the last unflagged one lands on the last row.
  return std::min(UnflaggedRowAtOrAfter(flags, static_cast<uint32_t>(record)), rows - 1);
}

int64_t RecordOf(const FlaggedList& flags, uint32_t recordCount, int64_t row) {
  // Rows outside the 32-bit range have no record.
  if (row < 0 || row > int64_t{UINT32_MAX}) {
    return -1;
  }
  const std::optional<uint32_t> record =
      UnflaggedRecordAt(flags, recordCount, static_cast<uint32_t>(row));
  return record ? static_cast<int64_t>(*record) : -1;
}

}  // namespace

uint32_t UnflaggedCount(const FlaggedList& flags, uint32_t recordCount) {
  // The min keeps the subtraction from wrapping should the rank exceed the record count.
  const uint32_t flagged = std::min(flags.Rank(recordCount), recordCount);
  return recordCount - flagged;
}

std::optional<uint32_t> UnflaggedRecordAt(const FlaggedList& flags, uint32_t recordCount,
                                          uint32_t row) {
  // With no unflagged records every row returns here, so recordCount - 1 below never wraps.
  if (row >= UnflaggedCount(flags, recordCount)) {
    return std::nullopt;
  }
  // The smallest record x with more than `row` unflagged records in [0, x]; it is unflagged
  // itself, and lies at most one flag per flag past `row`.
  uint64_t low = row;
  // Records 0 and 1 flagged, row 0, five records: the search spans [0, 2]; at middle 1, the end 2
  // holds 2 - 2 = 0 unflagged records, so low becomes 2, the answer.
  uint64_t high = std::min<uint64_t>(uint64_t{row} + flags.Count(), recordCount - 1);
  while (low < high) {
    const uint64_t middle = low + (high - low) / 2;
    const uint64_t end = middle + 1;  // at most recordCount, so a record index
    const uint64_t unflagged = end - flags.Rank(static_cast<uint32_t>(end));
    if (unflagged > row) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<uint32_t>(low);
}

uint32_t UnflaggedRowAtOrAfter(const FlaggedList& flags, uint32_t record) {
  return record - std::min(flags.Rank(record), record);
}

ViewSelection SelectionInUnflaggedView(const FlaggedList& flags, uint32_t recordCount,
                                       const SelectionController& all) {
  ViewSelection result;
  const uint32_t rows = UnflaggedCount(flags, recordCount);
  for (const RowRange& range : all.Selection().Ranges()) {
    // The loop stops at the first range that starts past the records.
    if (range.first >= recordCount) {
      break;
    }
    const uint32_t last = std::min(range.last, recordCount - 1);
    const uint32_t first = UnflaggedRowAtOrAfter(flags, range.first);
    // last + 1 <= recordCount: still a record index for the rank.
    const uint32_t end = UnflaggedRowAtOrAfter(flags, last + 1);
    // A range of flagged records only gives first == end and drops out.
    if (first < end) {
      AddRun(result.ranges, first, end - 1);
    }
  }
  result.focus = RowNear(flags, rows, all.FocusRow());
  result.anchor = RowNear(flags, rows, all.AnchorRow());
  return result;
}

ViewSelection SelectionFromUnflaggedView(const FlaggedList& flags, uint32_t recordCount,
                                         const SelectionController& unflagged) {
  ViewSelection result;
  const uint32_t rows = UnflaggedCount(flags, recordCount);
  for (const RowRange& range : unflagged.Selection().Ranges()) {
    if (range.first >= rows) {
      break;
    }
    // Both look-ups succeed: range.first is below rows, and the last row is held to rows - 1.
    const uint32_t first = *UnflaggedRecordAt(flags, recordCount, range.first);
    const uint32_t last = *UnflaggedRecordAt(flags, recordCount, std::min(range.last, rows - 1));
    uint32_t start = first;
    // Splits [first, last] around each flag inside it. With first 2, last 6 and flags 3 and 4, it
    // gives run 2..2, moves start to 5, and the walk stops at the first flag past 6.
    flags.ForEachFrom(first, [&](uint32_t flagged) {
      if (flagged > last) {
        return false;
      }
      if (flagged > start) {
        AddRun(result.ranges, start, flagged - 1);
      }
      start = flagged + 1;
      return true;
    });
    if (start <= last) {
      AddRun(result.ranges, start, last);
    }
  }
  // Focus and anchor go back to their records, or -1 when the row has none.
  result.focus = RecordOf(flags, recordCount, unflagged.FocusRow());
  result.anchor = RecordOf(flags, recordCount, unflagged.AnchorRow());
  return result;
}

}  // namespace pelmora
