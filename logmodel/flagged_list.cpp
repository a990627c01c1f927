/*
 * Keeps a set of record indices as a vector of FlagGroups ordered by key, where an index's key is
 * its high bits (index >> kShift) and its offset within the group is its low bits. Incoming index
 * lists are cut into groups by GroupsOf and joined to the existing groups by UnionOf, a merge walk
 * over both key-ordered lists. Subtract, Intersect and Invert walk the keys the same way and never
 * keep an empty group. Every operation that rebuilds groups_ ends with Recount, which refreshes
 * each group's Before() and count_; At and Rank binary-search on those values, and AppendAscending
 * updates them itself.
 */
#include "logmodel/flagged_list.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace pelmora {

namespace {

constexpr uint32_t kShift = FlagGroup::kIndexBits;
constexpr uint32_t kLowMask = (1u << kShift) - 1;

// Any pair with a >= b is either out of order or a duplicate, so a list of zero or one indices
// always passes.
bool StrictlyAscending(const std::vector<uint32_t>& indices) {
  return std::adjacent_find(indices.begin(), indices.end(),
                            [](uint32_t a, uint32_t b) { return a >= b; }) == indices.end();
}

// The groups of an ascending, unique list.
std::vector<FlagGroup> GroupsOf(const std::vector<uint32_t>& ascending) {
  // Because the input is ascending, the indices of each key form one contiguous run, and each run
  // becomes exactly one group.
  std::vector<FlagGroup> groups;
  std::size_t begin = 0;
  while (begin < ascending.size()) {
    const uint32_t key = ascending[begin] >> kShift;
    std::size_t end = begin + 1;
    while (end < ascending.size() && (ascending[end] >> kShift) == key) {
      ++end;
    }
    groups.push_back(FlagGroup::FromIndices(key, ascending.data() + begin, end - begin));
    begin = end;
  }
  return groups;
}

// How many distinct keys two key-ordered group lists hold together.
std::size_t KeysInUnion(const std::vector<FlagGroup>& a, const std::vector<FlagGroup>& b) {
  std::size_t keys = 0;
  auto x = a.begin();
  auto y = b.begin();
  // Each step counts one key and advances whichever side has the smaller key, or both sides when
  // the keys are equal. For keys {1,3} and {3,4}: 1 is counted, then 3, then the one group left on
  // the second side is added, giving 3.
  while (x != a.end() && y != b.end()) {
    const uint32_t xKey = x->Key();
    const uint32_t yKey = y->Key();
    x += xKey <= yKey ? 1 : 0;
    y += yKey <= xKey ? 1 : 0;
    ++keys;
  }
  return keys + static_cast<std::size_t>(a.end() - x) + static_cast<std::size_t>(b.end() - y);
}

// The union of two key-ordered group lists.
// `Theirs` is a const or a movable vector: groups only one side holds are copied or moved.
template <typename Theirs>
std::vector<FlagGroup> UnionOf(std::vector<FlagGroup>&& mine, Theirs& theirs) {
  // Only a non-const `theirs` may give up its groups; a const one is copied from.
  constexpr bool kMoveTheirs = !std::is_const_v<Theirs>;
  std::vector<FlagGroup> result;
  // Exactly the groups needed: a merge of two lists with the same keys (a second "All Entries")
  // must not leave the list holding room for twice its groups.
  result.reserve(KeysInUnion(mine, theirs));
  auto a = mine.begin();
  auto b = theirs.begin();
  while (a != mine.end() || b != theirs.end()) {
    // A key held only by mine is moved, since mine is consumed. A key held by both sides becomes
    // the union of the two groups.
    if (b == theirs.end() || (a != mine.end() && a->Key() < b->Key())) {
      result.push_back(std::move(*a++));
    } else if (a == mine.end() || b->Key() < a->Key()) {
      if constexpr (kMoveTheirs) {
        result.push_back(std::move(*b++));
      } else {
        result.push_back(*b++);
      }
    } else {
      result.push_back(FlagGroup::Union(*a++, *b++));
    }
  }
  return result;
}

}  // namespace

void FlaggedList::Merge(const std::vector<uint32_t>& ascendingNew) {
  if (ascendingNew.empty()) {
    return;
  }
  // The recursive call receives a sorted, unique copy, so it passes this check and does not
  // recurse again.
  if (!StrictlyAscending(ascendingNew)) {
    // A caller broke the contract; sort a copy rather than corrupt the list's order.
    std::vector<uint32_t> sorted = ascendingNew;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Merge(sorted);
    return;
  }
  std::vector<FlagGroup> fresh = GroupsOf(ascendingNew);
  // Unions change group sizes, so every Before() value after the first changed group is stale
  // until Recount runs.
  groups_ = UnionOf(std::move(groups_), fresh);
  Recount();
}

void FlaggedList::AppendAscending(const std::vector<uint32_t>& ascendingNew) {
  if (ascendingNew.empty()) {
    return;
  }
  // The fast path needs every new index above the largest flagged one, which is At(count_ - 1).
  if (!StrictlyAscending(ascendingNew) || (!Empty() && At(count_ - 1) >= ascendingNew.front())) {
    Merge(ascendingNew);
    return;
  }
  std::vector<FlagGroup> fresh = GroupsOf(ascendingNew);
  auto next = fresh.begin();
  // The first new group may share its key with the last existing group. The two are united, the
  // old Before() is restored on the result, and count_ is adjusted by the change in cardinality.
  if (!groups_.empty() && groups_.back().Key() == next->Key()) {
    const uint32_t before = groups_.back().Before();
    count_ -= groups_.back().Cardinality();
    groups_.back() = FlagGroup::Union(groups_.back(), *next++);
    groups_.back().SetBefore(before);
    count_ += groups_.back().Cardinality();
  }
  for (; next != fresh.end(); ++next) {
    // count_ is, at this point, the number of flags before this group.
    next->SetBefore(count_);
    count_ += next->Cardinality();
    groups_.push_back(std::move(*next));
  }
}

void FlaggedList::MergeList(const FlaggedList& other) {
  if (other.Empty()) {
    return;
  }
  if (Empty()) {
    *this = other;
    return;
  }
  groups_ = UnionOf(std::move(groups_), other.groups_);
  Recount();
}

// Both lists are ordered by key, so a single forward iterator over `other` is enough. A group
// emptied by the difference is dropped.
void FlaggedList::Subtract(const FlaggedList& other) {
  std::vector<FlagGroup> kept;
  auto theirs = other.groups_.begin();
  for (FlagGroup& group : groups_) {
    while (theirs != other.groups_.end() && theirs->Key() < group.Key()) {
      ++theirs;
    }
    if (theirs == other.groups_.end() || theirs->Key() != group.Key()) {
      kept.push_back(std::move(group));
    } else if (FlagGroup rest = FlagGroup::Difference(group, *theirs); rest.Cardinality() > 0) {
      kept.push_back(std::move(rest));
    }
  }
  groups_ = std::move(kept);
  Recount();
}

// Groups whose key `other` lacks are dropped, as are intersections that turn out empty.
void FlaggedList::Intersect(const FlaggedList& other) {
  std::vector<FlagGroup> kept;
  auto theirs = other.groups_.begin();
  for (const FlagGroup& group : groups_) {
    while (theirs != other.groups_.end() && theirs->Key() < group.Key()) {
      ++theirs;
    }
    if (theirs != other.groups_.end() && theirs->Key() == group.Key()) {
      if (FlagGroup both = FlagGroup::Intersection(group, *theirs); both.Cardinality() > 0) {
        kept.push_back(std::move(both));
      }
    }
  }
  groups_ = std::move(kept);
  Recount();
}

void FlaggedList::Invert(uint32_t recordCount) {
  std::vector<FlagGroup> inverted;
  auto mine = groups_.begin();
  // The number of keys is recordCount divided by the group size, rounded up. With groups of
  // 65,536, recordCount 70,000 gives 2 keys, and recordCount 0 gives none, leaving the list empty.
  const uint64_t keys =
      (uint64_t{recordCount} + (1u << FlagGroup::kIndexBits) - 1) >> FlagGroup::kIndexBits;
  for (uint64_t key = 0; key < keys; ++key) {
    while (mine != groups_.end() && mine->Key() < key) {
      ++mine;
    }
    const FlagGroup* held = mine != groups_.end() && mine->Key() == key ? &*mine : nullptr;
    // This is how many records of this key lie below recordCount, capped at a full group. In the
    // example above, the second key's complement covers only offsets below 4,464.
    const uint64_t limit = uint64_t{recordCount} - (key << FlagGroup::kIndexBits);
    FlagGroup rest =
        FlagGroup::Complement(static_cast<uint32_t>(key), held,
                              static_cast<uint32_t>(std::min<uint64_t>(limit, 1u << 16)));
    if (rest.Cardinality() > 0) {
      inverted.push_back(std::move(rest));
    }
  }
  groups_ = std::move(inverted);
  Recount();
}

void FlaggedList::MergeList(FlaggedList&& other) {
  if (Empty()) {
    // The swap hands this list's empty state to `other`, and the Clear below releases `other`'s
    // storage in every case.
    std::swap(*this, other);
  } else if (!other.Empty()) {
    groups_ = UnionOf(std::move(groups_), other.groups_);
    Recount();
  }
  other.Clear();
}

void FlaggedList::AddRange(uint32_t first, uint64_t end) {
  // Capping end at 2^32 keeps `last` within 32 bits, and first >= end catches empty ranges.
  end = std::min<uint64_t>(end, uint64_t{UINT32_MAX} + 1);
  if (first >= end) {
    return;
  }
  std::vector<FlagGroup> range;
  const uint64_t last = end - 1;
  // With groups of 65,536, first 65,530 and end 65,540 give key 0 with offsets 65,530 to 65,535
  // and key 1 with offsets 0 to 3. The 64-bit key keeps the loop finite even at the largest key.
  for (uint64_t key = first >> kShift; key <= (last >> kShift); ++key) {
    const uint64_t groupFirst = std::max<uint64_t>(first, key << kShift);
    const uint64_t groupLast = std::min<uint64_t>(last, (key << kShift) | kLowMask);
    range.push_back(FlagGroup::FromRange(static_cast<uint32_t>(key),
                                         static_cast<uint32_t>(groupFirst & kLowMask),
                                         static_cast<uint32_t>(groupLast & kLowMask)));
  }
  groups_ = UnionOf(std::move(groups_), range);
  Recount();
}

bool FlaggedList::Contains(uint32_t recordIndex) const {
  const uint32_t key = recordIndex >> kShift;
  const auto group = std::lower_bound(groups_.begin(), groups_.end(), key,
                                      [](const FlagGroup& g, uint32_t k) { return g.Key() < k; });
  return group != groups_.end() && group->Key() == key && group->Contains(recordIndex & kLowMask);
}

void FlaggedList::DropFrom(uint32_t firstDropped) {
  const uint32_t key = firstDropped >> kShift;
  auto cut = std::lower_bound(groups_.begin(), groups_.end(), key,
                              [](const FlagGroup& g, uint32_t k) { return g.Key() < k; });
  if (cut != groups_.end() && cut->Key() == key) {
    // The group the cut falls in keeps its indices below it, in whatever form suits them now.
    std::vector<uint32_t> kept;
    // Group indices come in ascending order, so returning false at the first index at or past the
    // cut stops the walk there.
    auto below = [&kept, firstDropped](uint32_t index) {
      if (index >= firstDropped) {
        return false;
      }
      kept.push_back(index);
      return true;
    };
    cut->ForEach(below);
    if (kept.empty()) {
      groups_.erase(cut, groups_.end());
    } else {
      *cut = FlagGroup::FromIndices(key, kept.data(), kept.size());
      groups_.erase(cut + 1, groups_.end());
    }
  } else {
    // No group holds the cut's key, so `cut` is the first group above it, and it and every later
    // group go.
    groups_.erase(cut, groups_.end());
  }
  Recount();
}

void FlaggedList::Clear() {
  // Swapping with an empty vector releases the capacity, which MemoryBytes would otherwise still
  // count.
  std::vector<FlagGroup>().swap(groups_);
  count_ = 0;
}

uint32_t FlaggedList::At(uint32_t position) const {
  // The last group that starts at or before `position`.
  const auto after =
      std::upper_bound(groups_.begin(), groups_.end(), position,
                       [](uint32_t p, const FlagGroup& g) { return p < g.Before(); });
  if (after == groups_.begin() || position >= count_) {
    return 0;  // out of range: callers check against Count()
  }
  const FlagGroup& group = *(after - 1);
  return (group.Key() << kShift) | group.Select(position - group.Before());
}

uint32_t FlaggedList::Rank(uint32_t recordIndex) const {
  const uint32_t key = recordIndex >> kShift;
  const auto group = std::lower_bound(groups_.begin(), groups_.end(), key,
                                      [](const FlagGroup& g, uint32_t k) { return g.Key() < k; });
  // No group at or after the key means every flag is smaller. A later key means exactly the flags
  // before that group are smaller.
  if (group == groups_.end()) {
    return count_;
  }
  if (group->Key() != key) {
    return group->Before();
  }
  return group->Before() + group->RankOf(recordIndex & kLowMask);
}

std::vector<FlagGroup>::const_iterator FlaggedList::FirstGroupFrom(uint32_t recordIndex) const {
  return std::lower_bound(groups_.begin(), groups_.end(), recordIndex >> kShift,
                          [](const FlagGroup& g, uint32_t k) { return g.Key() < k; });
}

std::vector<uint32_t> FlaggedList::Indices() const {
  std::vector<uint32_t> indices;
  indices.reserve(count_);
  ForEach([&indices](uint32_t index) {
    indices.push_back(index);
    return true;
  });
  return indices;
}

std::size_t FlaggedList::MemoryBytes() const {
  // Counts the vector's capacity and not just its size, plus each group's own heap storage.
  std::size_t bytes = groups_.capacity() * sizeof(FlagGroup);
  for (const FlagGroup& group : groups_) {
    bytes += group.MemoryBytes();
  }
  return bytes;
}

void FlaggedList::Recount() {
  // The running total is 64-bit, so a total of 2^32 flags does not wrap before the clamp.
  uint64_t before = 0;
  for (FlagGroup& group : groups_) {
    group.SetBefore(static_cast<uint32_t>(before));
    before += group.Cardinality();
  }
  // At most 2^32 - 1 records exist, so the count fits; a set of every 32-bit value saturates.
  count_ = static_cast<uint32_t>(std::min<uint64_t>(before, UINT32_MAX));
}

}  // namespace pelmora
