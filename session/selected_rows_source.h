#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "logmodel/record_index_source.h"
#include "session/record_rows.h"
#include "session/row_selection.h"

namespace pelmora {

// The records behind the selected rows, in row order, for an export: the rows themselves in the
// full list, the flagged records they show in the flagged-only view, the records without a flag
// in the unflagged-only view. Rows with no record behind
// them (past the flagged list or the record count) are skipped. Both objects outlive this one.
class SelectedRowsSource : public RecordIndexSource {
 public:
  SelectedRowsSource(const RowSelection& selection, const RecordRows& rows);
  uint64_t Size() const override { return size_; }
  bool Next(uint32_t& index) override;

 private:
  const RowSelection& selection_;
  const RecordRows& rows_;
  uint64_t size_;
  std::size_t range_ = 0;
  uint64_t nextRow_ = 0;
  std::optional<uint32_t> previous_;  // the record of the row read last
  uint64_t previousRow_ = 0;
};

}  // namespace pelmora
