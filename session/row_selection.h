#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

// A run of consecutive selected rows.
struct RowRange {
  uint32_t first;
  uint32_t last;  // inclusive

  bool operator==(const RowRange&) const = default;
};

// The selected rows of a virtual list as a sorted list of disjoint, non-adjacent ranges, so that
// selecting every one of four billion rows costs one entry. Every operation keeps that shape.
class RowSelection {
 public:
  const std::vector<RowRange>& Ranges() const { return ranges_; }
  bool Empty() const { return ranges_.empty(); }
  uint64_t RowCount() const;
  bool Contains(uint32_t row) const;
  // First selected row after `row` (start with -1), or -1 when there is none.
  int64_t NextAfter(int64_t row) const;

  void Clear() { ranges_.clear(); }
  // Adds or removes rows first..last (inclusive, in either order).
  void Add(uint32_t first, uint32_t last);
  void Remove(uint32_t first, uint32_t last);
  void Toggle(uint32_t row);
  // Selects exactly first..last.
  void Assign(uint32_t first, uint32_t last);
  // Replaces the whole selection (used to restore a snapshot while a drag extends it).
  void Assign(const std::vector<RowRange>& ranges) { ranges_ = ranges; }

 private:
  // Index of the first range whose last row is at or after `row`.
  std::size_t FirstRangeEndingAtOrAfter(uint32_t row) const;

  std::vector<RowRange> ranges_;
};

}  // namespace pelmora
