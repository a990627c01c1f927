#include "session/flagged_row_remap.h"

#include <algorithm>

#include "logmodel/flagged_list.h"

namespace pelmora {

uint32_t FlaggedRowRemap::ShiftAt(uint32_t position) const {
  return after_.Rank(before_.At(position)) - position;
}

uint32_t FlaggedRowRemap::FirstPositionMovedBeyond(uint32_t from, uint32_t to,
                                                   uint32_t shift) const {
  // The shift never falls from one position to the next, so the positions that move further
  // form the tail of the interval.
  while (from < to) {
    const uint32_t middle = from + (to - from) / 2;
    if (ShiftAt(middle) > shift) {
      to = middle;
    } else {
      from = middle + 1;
    }
  }
  return from;
}

int64_t FlaggedRowRemap::Row(int64_t row) const {
  if (row < 0 || row >= int64_t{before_.Count()}) {
    return row < 0 ? -1 : row;
  }
  return after_.Rank(before_.At(static_cast<uint32_t>(row)));
}

std::vector<RowRange> FlaggedRowRemap::Ranges(const std::vector<RowRange>& before) const {
  RowSelection after;
  const uint32_t count = before_.Count();
  for (const RowRange& range : before) {
    if (range.first >= count) {
      break;  // rows without a record keep none
    }
    uint32_t position = range.first;
    const auto end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{range.last} + 1, count));
    while (position < end) {
      // Positions up to the next added record move by the same amount.
      const uint32_t shift = ShiftAt(position);
      const uint32_t segmentEnd = FirstPositionMovedBeyond(position + 1, end, shift);
      after.Add(position + shift, segmentEnd - 1 + shift);
      position = segmentEnd;
    }
  }
  return after.Ranges();
}

}  // namespace pelmora
