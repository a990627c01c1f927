#pragma once

#include <cstdint>
#include <vector>

#include "logmodel/flagged_list.h"

namespace pelmora {

// Builds a flagged list from indices that arrive in ascending batches, as a search hands them
// over chunk by chunk. A group is built once, when the indices have moved past it: uniting every
// small batch with the group before it would rebuild the same group dozens of times and churn
// the heap. Holds at most one group's indices (256 KiB) besides the list.
class FlaggedListBuilder {
 public:
  // `ascending` is ascending and unique; a batch that is not, or that does not lie after every
  // index already added, is merged the slow way, so the result is the union in every case.
  void Append(const std::vector<uint32_t>& ascending);
  // The list of every index appended; the builder is empty afterwards.
  FlaggedList Finish();

 private:
  void FlushPending();

  FlaggedList list_;
  std::vector<uint32_t> pending_;  // of one group, after every index in list_
};

}  // namespace pelmora
