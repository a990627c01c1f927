#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace pelmora {

class FlaggedList;

// The records an export writes, handed out one at a time in ascending order, so that no list of
// them has to be built.
class RecordIndexSource {
 public:
  virtual ~RecordIndexSource() = default;
  // How many indices Next will hand out, for progress.
  virtual uint64_t Size() const = 0;
  // The next index; false when there is none left.
  virtual bool Next(uint32_t& index) = 0;
};

// Every record [0, count).
class AllRecordsSource : public RecordIndexSource {
 public:
  explicit AllRecordsSource(uint32_t count) : count_(count) {}
  uint64_t Size() const override { return count_; }
  bool Next(uint32_t& index) override;

 private:
  uint32_t count_;
  uint32_t next_ = 0;
};

// The flagged records, in order, taken from the set a few thousand at a time.
class FlaggedRecordsSource : public RecordIndexSource {
 public:
  explicit FlaggedRecordsSource(const FlaggedList& flags) : flags_(flags) {}
  uint64_t Size() const override;
  bool Next(uint32_t& index) override;

 private:
  const FlaggedList& flags_;
  std::vector<uint32_t> batch_;
  std::size_t next_ = 0;
  uint64_t resumeFrom_ = 0;  // the record after the last one taken; 2^32 when all are taken
};

// Inclusive ranges [first, last], ascending and apart (a selection of rows in normal mode).
class RecordRangesSource : public RecordIndexSource {
 public:
  explicit RecordRangesSource(std::vector<std::pair<uint32_t, uint32_t>> ranges);
  uint64_t Size() const override { return size_; }
  bool Next(uint32_t& index) override;

 private:
  std::vector<std::pair<uint32_t, uint32_t>> ranges_;
  uint64_t size_ = 0;
  std::size_t range_ = 0;
  uint64_t nextInRange_ = 0;
};

}  // namespace pelmora
