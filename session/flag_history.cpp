/*
 * Keeps the Undo levels in a deque, newest at the back, together with a running byte total. Push,
 * Pop, DropOldest and DropFrom keep that total in step with CostOf for the levels held.
 */
#include "session/flag_history.h"

#include <algorithm>
#include <utility>

namespace pelmora {

std::size_t FlagHistory::CostOf(const FlagSnapshot& snapshot) {
  // Capacities are counted rather than sizes, since they are the memory each level actually holds.
  std::size_t bytes = sizeof(FlagSnapshot) + snapshot.flags.MemoryBytes() +
                      snapshot.command.capacity() + snapshot.steps.capacity() * sizeof(FlagStep);
  for (const FlagStep& step : snapshot.steps) {
    bytes += step.text.capacity();
  }
  return bytes;
}

void FlagHistory::Push(FlagSnapshot snapshot) {
  const std::size_t cost = CostOf(snapshot);
  // A bound of zero levels also clears, so with maxLevels_ 0 nothing is ever kept.
  if (cost > maxBytes_ || maxLevels_ == 0) {
    Clear();
    return;
  }
  levels_.push_back(std::move(snapshot));
  bytes_ += cost;
  while (levels_.size() > maxLevels_ || bytes_ > maxBytes_) {
    DropOldest();
  }
}

std::optional<FlagSnapshot> FlagHistory::Pop() {
  if (levels_.empty()) {
    return std::nullopt;
  }
  FlagSnapshot newest = std::move(levels_.back());
  levels_.pop_back();
  // The min keeps the unsigned total from wrapping below zero should the recomputed cost exceed
  // what is left.
  bytes_ -= std::min(bytes_, CostOf(newest));
  return newest;
}

void FlagHistory::Clear() {
  levels_.clear();
  bytes_ = 0;
}

void FlagHistory::DropFrom(uint32_t firstDropped) {
  // The total is rebuilt from scratch, because dropping flags changes the cost of every level.
  bytes_ = 0;
  for (FlagSnapshot& level : levels_) {
    level.flags.DropFrom(firstDropped);
    level.recordCount = std::min(level.recordCount, firstDropped);
    bytes_ += CostOf(level);
  }
}

void FlagHistory::DropOldest() {
  bytes_ -= std::min(bytes_, CostOf(levels_.front()));
  levels_.pop_front();
}

}  // namespace pelmora
