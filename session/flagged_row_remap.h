#pragma once

#include <cstdint>
#include <vector>

#include "session/row_selection.h"

namespace pelmora {

class FlaggedList;

// Rows of the flagged-only view renumbered for records about to be flagged. `flags` is the
// flagged list before the merge, `added` the ascending records that the merge will add and that
// are not flagged yet. A row r shows flags.At(r) before; afterwards the same record sits at r
// plus the number of added records below it.
class FlaggedRowRemap {
 public:
  FlaggedRowRemap(const FlaggedList& flags, const std::vector<uint32_t>& added)
      : flags_(flags), added_(added) {}

  // The row that shows the same record after the merge; -1 stays -1.
  int64_t Row(int64_t row) const;
  // The same records' rows after the merge. Costs a binary search per range and per added
  // record inside a range, never a step per selected row.
  std::vector<RowRange> Ranges(const std::vector<RowRange>& before) const;

 private:
  uint32_t AddedBelow(uint32_t record) const;
  // First position in [from, to) whose record is above `record`; `to` when there is none.
  uint32_t FirstPositionAbove(uint32_t from, uint32_t to, uint32_t record) const;

  const FlaggedList& flags_;
  const std::vector<uint32_t>& added_;
};

}  // namespace pelmora
