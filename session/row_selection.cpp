/*
 * Keeps the selected rows as a sorted vector of disjoint, non-adjacent inclusive ranges. Every
 * query and edit starts with one binary search for the first range ending at or after a row, so
 * only the ranges next to the changed span are touched. Add merges the neighbours it overlaps or
 * touches, Remove cuts or splits the ranges it meets, and Toggle picks one of them through
 * Contains.
 */
#include "session/row_selection.h"

#include <algorithm>
#include <utility>

namespace pelmora {

uint64_t RowSelection::RowCount() const {
  uint64_t count = 0;
  for (const RowRange& r : ranges_) {
    // Widened to 64 bits before adding one, so a range 0..UINT32_MAX counts 4294967296 rows
    // instead of wrapping to 0.
    count += uint64_t{r.last} - r.first + 1;
  }
  return count;
}

std::size_t RowSelection::FirstRangeEndingAtOrAfter(uint32_t row) const {
  // The ranges are sorted and disjoint, so their last rows ascend and a binary search applies;
  // with {2..4},{8..9}, row 5 gives index 1 and row 10 gives size().
  const auto it =
      std::lower_bound(ranges_.begin(), ranges_.end(), row,
                       [](const RowRange& r, uint32_t value) { return r.last < value; });
  return static_cast<std::size_t>(it - ranges_.begin());
}

bool RowSelection::Contains(uint32_t row) const {
  const std::size_t i = FirstRangeEndingAtOrAfter(row);
  // The range found ends at or after `row`; the row is inside it only if that range also starts at
  // or before it.
  return i < ranges_.size() && ranges_[i].first <= row;
}

int64_t RowSelection::NextAfter(int64_t row) const {
  if (row < -1) {
    row = -1;
  }
  // No row follows UINT32_MAX, and checking first keeps row + 1 from wrapping to 0 in the cast.
  if (row >= int64_t{UINT32_MAX}) {
    return -1;
  }
  const auto candidate = static_cast<uint32_t>(row + 1);
  const std::size_t i = FirstRangeEndingAtOrAfter(candidate);
  if (i == ranges_.size()) {
    return -1;
  }
  // A candidate in a gap moves to the start of the next range; with {2..4},{8..9}, row 4 gives
  // candidate 5, index 1, result 8.
  return std::max(candidate, ranges_[i].first);
}

void RowSelection::Add(uint32_t first, uint32_t last) {
  if (first > last) {
    std::swap(first, last);
  }
  // Ranges that overlap or touch the new one merge with it: those ending at or after first - 1
  // and starting at or before last + 1.
  const uint32_t touchFrom = first == 0 ? 0 : first - 1;
  std::size_t begin = FirstRangeEndingAtOrAfter(touchFrom);
  std::size_t end = begin;
  RowRange merged{first, last};
  // When last is UINT32_MAX, last + 1 would wrap to 0, so every range from begin on merges; with
  // {0..2},{5..7}, Add(3, 4) merges both into {0..7}.
  while (end < ranges_.size() && (last == UINT32_MAX || ranges_[end].first <= last + 1)) {
    merged.first = std::min(merged.first, ranges_[end].first);
    merged.last = std::max(merged.last, ranges_[end].last);
    ++end;
  }
  const auto at = ranges_.begin() + static_cast<std::ptrdiff_t>(begin);
  if (begin == end) {
    // Nothing touches the new range, so inserting at begin keeps the order.
    ranges_.insert(at, merged);
    return;
  }
  *at = merged;
  ranges_.erase(at + 1, ranges_.begin() + static_cast<std::ptrdiff_t>(end));
}

void RowSelection::Remove(uint32_t first, uint32_t last) {
  if (first > last) {
    std::swap(first, last);
  }
  std::size_t i = FirstRangeEndingAtOrAfter(first);
  std::vector<RowRange> kept;
  std::size_t end = i;
  while (end < ranges_.size() && ranges_[end].first <= last) {
    const RowRange r = ranges_[end];
    if (r.first < first) {
      // r.first < first means first > 0, so first - 1 cannot wrap; likewise r.last > last keeps
      // last + 1 below UINT32_MAX + 1.
      kept.push_back({r.first, first - 1});
    }
    if (r.last > last) {
      kept.push_back({last + 1, r.last});
    }
    ++end;
  }
  const auto at = ranges_.begin() + static_cast<std::ptrdiff_t>(i);
  // Kept pieces go back in order; {0..9} with Remove(3, 5) becomes {0..2},{6..9}.
  ranges_.erase(at, ranges_.begin() + static_cast<std::ptrdiff_t>(end));
  ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(i), kept.begin(), kept.end());
}

void RowSelection::Toggle(uint32_t row) {
  if (Contains(row)) {
    Remove(row, row);
  } else {
    Add(row, row);
  }
}

void RowSelection::Assign(uint32_t first, uint32_t last) {
  if (first > last) {
    std::swap(first, last);
  }
  ranges_.assign(1, RowRange{first, last});
}

}  // namespace pelmora
