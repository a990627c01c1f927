/*
 * Walks the selection's ranges row by row, asks RecordRows for each row's record and yields only
 * rows that have one. range_ and nextRow_ form the cursor; previous_ and previousRow_ let a run of
 * consecutive rows step with RecordAfter instead of a fresh RecordAt.
 */
#include "session/selected_rows_source.h"

namespace pelmora {

SelectedRowsSource::SelectedRowsSource(const RowSelection& selection, const RecordRows& rows)
    : selection_(selection), rows_(rows), size_(selection.RowCount()) {
  if (!selection_.Ranges().empty()) {
    nextRow_ = selection_.Ranges().front().first;
  }
}

bool SelectedRowsSource::Next(uint32_t& index) {
  const auto& ranges = selection_.Ranges();
  while (range_ < ranges.size()) {
    // nextRow_ is 64 bits, so stepping past a range ending at UINT32_MAX does not wrap to 0.
    if (nextRow_ > ranges[range_].last) {
      if (++range_ < ranges.size()) {
        nextRow_ = ranges[range_].first;
      }
      continue;
    }
    const auto row = static_cast<uint32_t>(nextRow_++);
    // The row after the last one read steps on from its record instead of searching anew.
    const std::optional<uint32_t> record = previous_ && previousRow_ + 1 == row
                                               ? rows_.RecordAfter(row, *previous_)
                                               : rows_.RecordAt(row);
    previous_ = record;
    previousRow_ = row;
    // A row with no record leaves previous_ empty, so the next row is looked up with RecordAt.
    if (record) {
      index = *record;
      return true;
    }
  }
  return false;
}

}  // namespace pelmora
