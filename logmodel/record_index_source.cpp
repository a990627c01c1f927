/*
 * Hands out record indices in ascending order for an export: every record below a count, the
 * flagged records fetched from a FlaggedList in batches, or the members of sorted inclusive
 * ranges.
 */
#include "logmodel/record_index_source.h"

#include "logmodel/flagged_list.h"

namespace pelmora {

bool AllRecordsSource::Next(uint32_t& index) {
  if (next_ >= count_) {
    return false;
  }
  index = next_++;
  return true;
}

uint64_t FlaggedRecordsSource::Size() const {
  return flags_.Count();
}

bool FlaggedRecordsSource::Next(uint32_t& index) {
  constexpr std::size_t kBatch = 4096;
  if (next_ == batch_.size()) {
    batch_.clear();
    next_ = 0;
    if (resumeFrom_ > UINT32_MAX) {
      return false;
    }
    flags_.ForEachFrom(static_cast<uint32_t>(resumeFrom_), [this](uint32_t flagged) {
      batch_.push_back(flagged);
      return batch_.size() < kBatch;
    });
    // A short batch means the list is exhausted, so resumeFrom_ becomes 2^32, which the check
    // above turns into false. After a full batch ending at 9000, the next walk starts at 9001.
    resumeFrom_ = batch_.size() < kBatch ? uint64_t{UINT32_MAX} + 1 : uint64_t{batch_.back()} + 1;
    if (batch_.empty()) {
      return false;
    }
  }
  index = batch_[next_++];
  return true;
}

RecordRangesSource::RecordRangesSource(std::vector<std::pair<uint32_t, uint32_t>> ranges)
    : ranges_(std::move(ranges)) {
  for (const auto& [first, last] : ranges_) {
    size_ += uint64_t{last} - first + 1;
  }
  if (!ranges_.empty()) {
    nextInRange_ = ranges_.front().first;
  }
}

bool RecordRangesSource::Next(uint32_t& index) {
  // nextInRange_ is 64-bit so that a range ending at UINT32_MAX steps past its last index without
  // wrapping.
  while (range_ < ranges_.size() && nextInRange_ > ranges_[range_].second) {
    if (++range_ < ranges_.size()) {
      nextInRange_ = ranges_[range_].first;
    }
  }
  if (range_ >= ranges_.size()) {
    return false;
  }
  index = static_cast<uint32_t>(nextInRange_++);
  return true;
}

}  // namespace pelmora
