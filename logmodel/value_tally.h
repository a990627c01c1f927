#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelmora {

// Counts how often each value (a byte string) occurs, in memory bounded whatever the number of
// distinct values. Counts are exact while at most `exactValues` distinct values have been seen.
// Past that the tally keeps the frequent ones: when it holds half as many again, it takes the
// count of the exactValues-th most frequent value off every count and drops those left at zero
// (the batch form of the Misra-Gries summary). A value's count is then low by at most
// MaxUndercount(), and every value whose true count exceeds that is still in the tally.
class ValueTally {
 public:
  // 2^20 distinct values; a tally holds at most 1.5 times as many.
  static constexpr std::size_t kDefaultExactValues = std::size_t{1} << 20;

  explicit ValueTally(std::size_t exactValues = kDefaultExactValues);

  void Add(std::string_view value, uint64_t count = 1);
  // Adds every count of `other` (a tally of other records); the bounds add up.
  void Merge(const ValueTally& other);

  // How many occurrences were added, exact whatever was dropped.
  uint64_t Total() const { return total_; }
  // Whether counts were cut (see above): the counts may be low by up to MaxUndercount().
  bool Approximate() const { return undercount_ > 0; }
  uint64_t MaxUndercount() const { return undercount_; }
  std::size_t Size() const { return counts_.size(); }

  // The values and their counts, most frequent first; equal counts in ascending byte order of
  // the value. `limit` 0: all of them.
  std::vector<std::pair<std::string, uint64_t>> MostFrequent(std::size_t limit = 0) const;
  // The same in ascending byte order of the value (time buckets, whose keys sort in time order).
  std::vector<std::pair<std::string, uint64_t>> InValueOrder() const;

 private:
  void Prune();

  std::size_t exactValues_;
  std::unordered_map<std::string, uint64_t> counts_;
  std::string scratch_;
  uint64_t total_ = 0;
  uint64_t undercount_ = 0;
};

}  // namespace pelmora
