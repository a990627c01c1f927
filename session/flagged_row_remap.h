#pragma once

#include <cstdint>
#include <vector>

#include "session/row_selection.h"

namespace pelmora {

class FlaggedList;

// Rows of the flagged-only view renumbered across a merge of new flags. `before` is the flagged
// list before the merge, `after` the list after it (every record of `before` and the ones the
// merge added). A row r shows before.At(r); afterwards the same record sits at its rank in
// `after`. Both sets are compact, so a merge of every record of a huge log never needs a list
// of the records it added.
class FlaggedRowRemap {
 public:
  FlaggedRowRemap(const FlaggedList& before, const FlaggedList& after)
      : before_(before), after_(after) {}

  // The row that shows the same record after the merge; -1 stays -1.
  int64_t Row(int64_t row) const;
  // The same records' rows after the merge. Costs a few binary searches per range and per run of
  // rows that the merge moves apart, never a step per selected row.
  std::vector<RowRange> Ranges(const std::vector<RowRange>& before) const;

 private:
  // How far the record at `position` of `before` moves down: the records added below it.
  uint32_t ShiftAt(uint32_t position) const;
  // First position in [from, to) that moves further than `shift`; `to` when there is none.
  uint32_t FirstPositionMovedBeyond(uint32_t from, uint32_t to, uint32_t shift) const;

  const FlaggedList& before_;
  const FlaggedList& after_;
};

}  // namespace pelmora
