#pragma once

#include <cstdint>
#include <vector>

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
  const std::vector<RowRange>& ranges() const { return ranges_; }
  bool empty() const { return ranges_.empty(); }
  uint64_t rowCount() const;
  bool contains(uint32_t row) const;
  // First selected row after `row` (start with -1), or -1 when there is none.
  int64_t nextAfter(int64_t row) const;

  void clear() { ranges_.clear(); }
  // Adds or removes rows first..last (inclusive, in either order).
  void add(uint32_t first, uint32_t last);
  void remove(uint32_t first, uint32_t last);
  void toggle(uint32_t row);
  // Selects exactly first..last.
  void assign(uint32_t first, uint32_t last);
  // Replaces the whole selection (used to restore a snapshot while a drag extends it).
  void assign(const std::vector<RowRange>& ranges) { ranges_ = ranges; }

 private:
  // Index of the first range whose last row is at or after `row`.
  std::size_t firstRangeEndingAtOrAfter(uint32_t row) const;

  std::vector<RowRange> ranges_;
};
