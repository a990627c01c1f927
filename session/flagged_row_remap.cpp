#include "session/flagged_row_remap.h"

#include <algorithm>

#include "logmodel/flagged_list.h"

namespace pelmora {

uint32_t FlaggedRowRemap::AddedBelow(uint32_t record) const {
  return static_cast<uint32_t>(std::lower_bound(added_.begin(), added_.end(), record) -
                               added_.begin());
}

uint32_t FlaggedRowRemap::FirstPositionAbove(uint32_t from, uint32_t to, uint32_t record) const {
  while (from < to) {
    const uint32_t middle = from + (to - from) / 2;
    if (flags_.At(middle) > record) {
      to = middle;
    } else {
      from = middle + 1;
    }
  }
  return from;
}

int64_t FlaggedRowRemap::Row(int64_t row) const {
  if (row < 0 || row >= int64_t{flags_.Count()}) {
    return row < 0 ? -1 : row;
  }
  const auto position = static_cast<uint32_t>(row);
  return int64_t{position} + AddedBelow(flags_.At(position));
}

std::vector<RowRange> FlaggedRowRemap::Ranges(const std::vector<RowRange>& before) const {
  RowSelection after;
  const uint32_t count = flags_.Count();
  for (const RowRange& range : before) {
    if (range.first >= count) {
      break;  // rows without a record keep none
    }
    uint32_t position = range.first;
    const auto end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{range.last} + 1, count));
    while (position < end) {
      // Positions up to the next added record move by the same amount.
      const uint32_t shift = AddedBelow(flags_.At(position));
      const uint32_t segmentEnd =
          shift < added_.size() ? FirstPositionAbove(position, end, added_[shift]) : end;
      after.Add(position + shift, segmentEnd - 1 + shift);
      position = segmentEnd;
    }
  }
  return after.Ranges();
}

}  // namespace pelmora
