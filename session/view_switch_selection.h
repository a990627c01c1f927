#pragma once

#include <cstdint>
#include <vector>

#include "session/row_selection.h"

namespace pelmora {

class FlaggedList;
class SelectionController;

// A selection expressed in the rows of the other view, for the switch between all records and
// the flagged records only: the same records stay selected, the focus stays on its record (or,
// when that record is not shown in the flagged view, on the next flagged record after it).
struct ViewSelection {
  std::vector<RowRange> ranges;
  int64_t focus = -1;
  int64_t anchor = -1;
};

// From rows that are records to rows that are flag positions. Selected records without a flag
// drop out. A few binary searches per range.
ViewSelection SelectionInFlaggedView(const FlaggedList& flags, const SelectionController& all);

// From flag positions back to records. A run of positions whose records lie side by side costs a
// few look-ups whatever its length; scattered flags cost a step each.
ViewSelection SelectionInAllRecords(const FlaggedList& flags, const SelectionController& flagged);

}  // namespace pelmora
