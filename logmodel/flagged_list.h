#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

// The flagged records of the open file: ascending, unique record indices, 4 bytes per flag.
class FlaggedList {
 public:
  // Makes the list the ascending union of itself and `ascendingNew` (ascending, unique), in time
  // linear in both sizes.
  void Merge(const std::vector<uint32_t>& ascendingNew);
  // The same; takes over the new list's memory when the flagged list is empty.
  void Merge(std::vector<uint32_t>&& ascendingNew);
  bool Contains(uint32_t recordIndex) const;
  void Clear();
  // Drops the flags of records at or past `firstDropped` (records a shrunk file no longer holds).
  void DropFrom(uint32_t firstDropped);

  bool Empty() const { return indices_.empty(); }
  uint32_t Count() const { return static_cast<uint32_t>(indices_.size()); }
  uint32_t At(uint32_t position) const { return indices_[position]; }
  const std::vector<uint32_t>& Indices() const { return indices_; }

 private:
  std::vector<uint32_t> indices_;
};

}  // namespace pelmora
