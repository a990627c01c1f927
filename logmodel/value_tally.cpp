/*
 * Counts occurrences per value in a hash map, with memory bounded by exactValues_. Add and Merge
 * insert counts and call Prune once the map holds one and a half times exactValues_ entries. Prune
 * subtracts the exactValues-th largest count from every entry, drops those left at zero, and adds
 * what it subtracted to undercount_. MostFrequent and InValueOrder copy the map into a sorted
 * vector.
 */
#include "logmodel/value_tally.h"

#include <algorithm>

namespace pelmora {

namespace {

using Entry = std::pair<std::string, uint64_t>;

std::vector<Entry> EntriesOf(const std::unordered_map<std::string, uint64_t>& counts) {
  return {counts.begin(), counts.end()};
}

}  // namespace

// Raising 0 to 1 keeps `exactValues_ - 1` in Prune from wrapping.
ValueTally::ValueTally(std::size_t exactValues)
    : exactValues_(std::max<std::size_t>(exactValues, 1)) {}

void ValueTally::Add(std::string_view value, uint64_t count) {
  // A zero count changes nothing: no entry, no total.
  if (count == 0) {
    return;
  }
  total_ += count;
  // The key goes through a reused buffer: a value seen before costs no allocation.
  scratch_.assign(value);
  auto found = counts_.find(scratch_);
  if (found != counts_.end()) {
    found->second += count;
    return;
  }
  counts_.emplace(scratch_, count);
  // With exactValues 4, Prune runs when the sixth distinct value arrives.
  if (counts_.size() >= exactValues_ + exactValues_ / 2) {
    Prune();
  }
}

void ValueTally::Merge(const ValueTally& other) {
  for (const auto& [value, count] : other.counts_) {
    counts_[value] += count;
    if (counts_.size() >= exactValues_ + exactValues_ / 2) {
      Prune();
    }
  }
  // Add() counted only what survived in `other`; its total and bound are exact.
  total_ += other.total_;
  undercount_ += other.undercount_;
}

void ValueTally::Prune() {
  std::vector<uint64_t> counts;
  counts.reserve(counts_.size());
  for (const auto& entry : counts_) {
    counts.push_back(entry.second);
  }
  // When there are no more entries than exactValues, nothing is cut, so undercount_ stays
  // unchanged.
  if (counts.size() <= exactValues_) {
    return;
  }
  // The exactValues-th largest count: everything at or below it goes, the rest keeps the excess.
  const auto cut = counts.begin() + static_cast<std::ptrdiff_t>(exactValues_ - 1);
  std::nth_element(counts.begin(), cut, counts.end(), std::greater<>());
  // With exactValues 2 and counts {a:5, b:3, c:3}, taken is 3. That removes b and c, leaves a at
  // 2, and raises undercount_ by 3.
  const uint64_t taken = *cut;
  for (auto it = counts_.begin(); it != counts_.end();) {
    if (it->second <= taken) {
      it = counts_.erase(it);
    } else {
      it->second -= taken;
      ++it;
    }
  }
  undercount_ += taken;
}

std::vector<std::pair<std::string, uint64_t>> ValueTally::MostFrequent(std::size_t limit) const {
  std::vector<Entry> entries = EntriesOf(counts_);
  const auto before = [](const Entry& a, const Entry& b) {
    // Ties fall back to byte order, so the result never depends on the hash map's iteration order.
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  };
  if (limit != 0 && limit < entries.size()) {
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(limit),
                      entries.end(), before);
    entries.resize(limit);
  } else {
    std::sort(entries.begin(), entries.end(), before);
  }
  return entries;
}

std::vector<std::pair<std::string, uint64_t>> ValueTally::InValueOrder() const {
  std::vector<Entry> entries = EntriesOf(counts_);
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace pelmora
