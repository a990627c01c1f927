#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/flagged_list.h"

namespace pelmora {

// The flags and the steps as they stood before one flag command, and what that command was
// ("Unflag IP Address '10.1'"), for Undo. `recordCount` is how many records the flags were
// found among: records appended since then go through the steps again when the level comes back.
struct FlagSnapshot {
  FlaggedList flags;
  std::vector<FlagStep> steps;
  uint32_t recordCount = 0;
  std::string command;
};

// The levels Undo can go back, newest last, bounded in number and in memory; the oldest level
// falls away first. A level costs what its flag list costs: at most one bit per record, so at
// 344 M records a level whose flags are scattered over the whole log holds one 8 KiB bitmap per
// 65,536 records, 5,250 of them, about 41 MiB (measured: 41.4 MiB); 10 M flags spread evenly
// cost about 20 MiB a level, flags in runs or a few thousand flags a few kilobytes. The default
// bound keeps one worst-case level, three of 10 M spread flags, or 32 ordinary ones.
class FlagHistory {
 public:
  static constexpr std::size_t kDefaultLevels = 32;
  static constexpr std::size_t kDefaultBytes = std::size_t{64} << 20;

  FlagHistory() = default;
  FlagHistory(std::size_t maxLevels, std::size_t maxBytes)
      : maxLevels_(maxLevels), maxBytes_(maxBytes) {}

  // Keeps a level; older levels fall away while the bounds are exceeded. A level larger than the
  // memory bound alone is not kept, and then no older level either: undoing past it would skip
  // the command it stands for.
  void Push(FlagSnapshot snapshot);
  // The newest level, taken off the history; nothing when there is none.
  std::optional<FlagSnapshot> Pop();
  void Clear();
  // The records from `firstDropped` on are gone or other records (a shrunk or cut log): no
  // level keeps their flags, and they go through the level's steps again when it comes back.
  void DropFrom(uint32_t firstDropped);

  bool Empty() const { return levels_.empty(); }
  std::size_t Levels() const { return levels_.size(); }
  std::size_t MemoryBytes() const { return bytes_; }

 private:
  static std::size_t CostOf(const FlagSnapshot& snapshot);
  void DropOldest();

  std::size_t maxLevels_ = kDefaultLevels;
  std::size_t maxBytes_ = kDefaultBytes;
  std::deque<FlagSnapshot> levels_;
  std::size_t bytes_ = 0;
};

}  // namespace pelmora
