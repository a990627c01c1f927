#include "logmodel/flagged_list.h"

#include <algorithm>
#include <utility>

namespace pelmora {

namespace {

bool StrictlyAscending(const std::vector<uint32_t>& indices) {
  return std::adjacent_find(indices.begin(), indices.end(),
                            [](uint32_t a, uint32_t b) { return a >= b; }) == indices.end();
}

// Size of the union of two ascending, unique lists.
std::size_t UnionSize(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::size_t shared = 0;
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    if (*i < *j) {
      ++i;
    } else if (*j < *i) {
      ++j;
    } else {
      ++shared;
      ++i;
      ++j;
    }
  }
  return a.size() + b.size() - shared;
}

}  // namespace

void FlaggedList::Merge(const std::vector<uint32_t>& ascendingNew) {
  if (ascendingNew.empty()) {
    return;
  }
  if (!StrictlyAscending(ascendingNew)) {
    // A caller broke the contract; sort a copy rather than corrupt the list's order.
    std::vector<uint32_t> sorted = ascendingNew;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Merge(sorted);
    return;
  }
  if (indices_.empty()) {
    indices_ = ascendingNew;
    return;
  }
  if (indices_.back() < ascendingNew.front()) {
    indices_.insert(indices_.end(), ascendingNew.begin(), ascendingNew.end());
    return;
  }

  const std::size_t unionSize = UnionSize(indices_, ascendingNew);
  if (unionSize == indices_.size()) {
    return;  // every index is flagged already
  }
  // Grow once to the final size and merge from the back, so that every index moves at most once
  // and no memory beyond the result is needed.
  const std::size_t oldSize = indices_.size();
  indices_.resize(unionSize);
  std::size_t write = indices_.size();
  std::size_t old = oldSize;
  std::size_t fresh = ascendingNew.size();
  while (fresh > 0) {
    const uint32_t candidate = ascendingNew[fresh - 1];
    if (old > 0 && indices_[old - 1] >= candidate) {
      if (indices_[old - 1] == candidate) {
        --fresh;
      }
      indices_[--write] = indices_[--old];
    } else {
      indices_[--write] = candidate;
      --fresh;
    }
  }
  // What is left of the old entries already sits where it belongs.
}

void FlaggedList::Merge(std::vector<uint32_t>&& ascendingNew) {
  if (indices_.empty() && StrictlyAscending(ascendingNew)) {
    indices_ = std::move(ascendingNew);
    return;
  }
  Merge(static_cast<const std::vector<uint32_t>&>(ascendingNew));
}

bool FlaggedList::Contains(uint32_t recordIndex) const {
  return std::binary_search(indices_.begin(), indices_.end(), recordIndex);
}

void FlaggedList::DropFrom(uint32_t firstDropped) {
  indices_.erase(std::lower_bound(indices_.begin(), indices_.end(), firstDropped), indices_.end());
}

void FlaggedList::Clear() {
  indices_.clear();
  indices_.shrink_to_fit();
}

}  // namespace pelmora
