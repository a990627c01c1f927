#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "logmodel/flag_group.h"

namespace pelmora {

// The flagged records of the open file: a set of record indices kept in groups of 2^16 indices,
// each group as a sorted array, a bitmap or a list of runs, whichever is smallest. So the set
// costs at most about one bit per record (a bitmap of 8 KiB per 65,536 records), and a long run
// of flags (every record flagged) almost nothing. Every group knows how many flags come before
// it, so the i-th flag (At) and the position of a record among the flags (Rank) are found by
// binary search.
class FlaggedList {
 public:
  // Makes the list the ascending union of itself and `ascendingNew` (ascending, unique; a list
  // that is not is sorted first).
  void Merge(const std::vector<uint32_t>& ascendingNew);
  void Merge(std::vector<uint32_t>&& ascendingNew) {
    Merge(static_cast<const std::vector<uint32_t>&>(ascendingNew));
  }
  // The union with another list, in time linear in the groups of both.
  void MergeList(const FlaggedList& other);
  // The same, taking the other list's groups instead of copying them; `other` ends empty.
  void MergeList(FlaggedList&& other);
  // The same for indices that all lie after every flagged one, in time linear in the new
  // indices alone (as a search collects its matches chunk by chunk).
  void AppendAscending(const std::vector<uint32_t>& ascendingNew);
  // Flags records [first, end).
  void AddRange(uint32_t first, uint64_t end);
  // Takes the flags of `other` away (Unflag), keeps only the flags `other` also holds (Keep), or
  // flags exactly the records [0, recordCount) that were not flagged (Invert); each in time
  // linear in the groups, at most one bitmap of 8 KiB at a time.
  void Subtract(const FlaggedList& other);
  void Intersect(const FlaggedList& other);
  void Invert(uint32_t recordCount);

  bool Contains(uint32_t recordIndex) const;
  void Clear();
  // Drops the flags of records at or past `firstDropped` (records a shrunk file no longer holds).
  void DropFrom(uint32_t firstDropped);

  bool Empty() const { return count_ == 0; }
  uint32_t Count() const { return count_; }
  // The flagged index at `position` (0 <= position < Count()), in ascending order.
  uint32_t At(uint32_t position) const;
  // How many flagged indices are smaller than `recordIndex`: its position among the flags when
  // it is flagged, where it would go otherwise.
  uint32_t Rank(uint32_t recordIndex) const;

  // Calls visit(index) for every flagged index in ascending order while it returns true.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const FlagGroup& group : groups_) {
      if (!group.ForEach(visit)) {
        return;
      }
    }
  }
  // The same from the first flagged index at or after `from`.
  template <typename Visit>
  void ForEachFrom(uint32_t from, Visit&& visit) const {
    auto skipping = [&visit, from](uint32_t index) { return index < from || visit(index); };
    for (auto group = FirstGroupFrom(from); group != groups_.end(); ++group) {
      if (!group->ForEach(skipping)) {
        return;
      }
    }
  }
  // Every flagged index, ascending (4 bytes each: for tests and small lists).
  std::vector<uint32_t> Indices() const;
  // Heap bytes the set holds.
  std::size_t MemoryBytes() const;

 private:
  void Recount();
  std::vector<FlagGroup>::const_iterator FirstGroupFrom(uint32_t recordIndex) const;

  std::vector<FlagGroup> groups_;  // ascending keys
  uint32_t count_ = 0;
};

}  // namespace pelmora
