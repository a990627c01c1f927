/*
 * Collects ascending batches of indices into a FlaggedList while holding back one group's worth of
 * indices in pending_. Indices that lie beyond everything held accumulate in pending_. When an
 * index crosses into another key, pending_ is flushed into list_ through AppendAscending, so each
 * group is built once. A batch that is out of order first flushes pending_ and then takes the full
 * Merge path. Finish flushes, hands over the list and leaves the builder empty.
 */
#include "logmodel/flagged_list_builder.h"

#include <algorithm>
#include <utility>

#include "logmodel/flag_group.h"

namespace pelmora {

namespace {

constexpr uint32_t GroupOf(uint32_t index) {
  return index >> FlagGroup::kIndexBits;
}

}  // namespace

void FlaggedListBuilder::Append(const std::vector<uint32_t>& ascending) {
  if (ascending.empty()) {
    return;
  }
  const bool inOrder =
      std::adjacent_find(ascending.begin(), ascending.end(), std::greater_equal<>()) ==
          ascending.end() &&
      (pending_.empty() ? list_.Empty() || list_.At(list_.Count() - 1) < ascending.front()
                        : pending_.back() < ascending.front());
  if (!inOrder) {
    // Flushing first puts the pending indices into list_ before the merge, so pending_ again lies
    // after all of list_, or is empty.
    FlushPending();
    list_.Merge(ascending);
    return;
  }
  for (const uint32_t index : ascending) {
    if (!pending_.empty() && GroupOf(index) != GroupOf(pending_.back())) {
      FlushPending();
    }
    pending_.push_back(index);
  }
}

FlaggedList FlaggedListBuilder::Finish() {
  FlushPending();
  FlaggedList done = std::move(list_);
  // Clear leaves the moved-from list_ in a known empty state, ready for reuse.
  list_.Clear();
  pending_.clear();
  return done;
}

void FlaggedListBuilder::FlushPending() {
  if (!pending_.empty()) {
    // Within one group and after every flagged index: mostly a group of its own, built once.
    list_.AppendAscending(pending_);
    pending_.clear();
  }
}

}  // namespace pelmora
