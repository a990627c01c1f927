#include "session/view_switch_selection.h"

#include <algorithm>

#include "logmodel/flagged_list.h"
#include "session/selection_controller.h"

namespace pelmora {
namespace {

// Below this many positions a run is walked flag by flag instead of split further.
constexpr uint32_t kWalkBelow = 256;

void AddRun(std::vector<RowRange>& out, uint32_t first, uint32_t last) {
  if (!out.empty() && uint64_t{out.back().last} + 1 == first) {
    out.back().last = last;
  } else {
    out.push_back({first, last});
  }
}

// The records of flag positions [first, last], ascending, as runs of consecutive records.
void AddRecordsOfPositions(const FlaggedList& flags, uint32_t first, uint32_t last,
                           std::vector<RowRange>& out) {
  const uint32_t firstRecord = flags.At(first);
  const uint32_t lastRecord = flags.At(last);
  if (lastRecord - firstRecord == last - first) {
    AddRun(out, firstRecord, lastRecord);  // no gap between them
    return;
  }
  if (last - first < kWalkBelow) {
    uint32_t left = last - first + 1;
    flags.ForEachFrom(firstRecord, [&](uint32_t record) {
      AddRun(out, record, record);
      return --left > 0;
    });
    return;
  }
  const uint32_t middle = first + (last - first) / 2;
  AddRecordsOfPositions(flags, first, middle, out);
  AddRecordsOfPositions(flags, middle + 1, last, out);
}

// The flag position that shows `record`, or the next flagged record's after it (the last one's
// when none follows); -1 without flags.
int64_t PositionNear(const FlaggedList& flags, int64_t record) {
  if (record < 0 || flags.Empty()) {
    return -1;
  }
  return std::min(flags.Rank(static_cast<uint32_t>(record)), flags.Count() - 1);
}

int64_t RecordAt(const FlaggedList& flags, int64_t position) {
  if (position < 0 || position >= static_cast<int64_t>(flags.Count())) {
    return -1;
  }
  return flags.At(static_cast<uint32_t>(position));
}

}  // namespace

ViewSelection SelectionInFlaggedView(const FlaggedList& flags, const SelectionController& all) {
  ViewSelection result;
  for (const RowRange& range : all.Selection().Ranges()) {
    const uint32_t first = flags.Rank(range.first);
    const uint32_t end = range.last == UINT32_MAX ? flags.Count() : flags.Rank(range.last + 1);
    if (first < end) {
      AddRun(result.ranges, first, end - 1);
    }
  }
  result.focus = PositionNear(flags, all.FocusRow());
  result.anchor = PositionNear(flags, all.AnchorRow());
  return result;
}

ViewSelection SelectionInAllRecords(const FlaggedList& flags, const SelectionController& flagged) {
  ViewSelection result;
  for (const RowRange& range : flagged.Selection().Ranges()) {
    if (range.first >= flags.Count()) {
      break;
    }
    AddRecordsOfPositions(flags, range.first, std::min(range.last, flags.Count() - 1),
                          result.ranges);
  }
  result.focus = RecordAt(flags, flagged.FocusRow());
  result.anchor = RecordAt(flags, flagged.AnchorRow());
  return result;
}

}  // namespace pelmora
