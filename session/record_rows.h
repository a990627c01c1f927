#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "logmodel/visible_text.h"

namespace pelmora {

class FlaggedList;
class LogSet;
class OpenLog;
class RecordNotes;
class TextEncoding;
struct LogRecord;

// Which records the list shows: every record, only the flagged ones, or only those without a
// flag, each in their order.
enum class RowMode { kAllRecords, kFlaggedOnly, kUnflaggedOnly };

// The row source a record list paints from: which record a row shows, the text of its cells and
// whether it carries the flag. It stores no rows; every answer comes from the mapped records and
// the flagged list. Its row count is what its owner last set, as with a virtual list control.
class RecordRows {
 public:
  // The open log (its one-record cache is used, hence not const) and the flags; both outlive
  // this object. Either may be null: nothing is shown then.
  void SetSources(OpenLog* log, const FlaggedList* flags);
  // The same for the logs a window shows as one list: a row's record is a position among them.
  void SetLogs(LogSet* logs, const FlaggedList* flags);
  // The notes on the records (outlive this object; null for none).
  void SetNotes(const RecordNotes* notes) { notes_ = notes; }
  void SetMode(RowMode mode) { mode_ = mode; }
  RowMode Mode() const { return mode_; }
  void SetRowCount(uint32_t rows) { rowCount_ = rows; }
  uint32_t RowCount() const { return rowCount_; }
  // The row count the mode gives now: the record count, the flagged count or the records
  // without a flag.
  uint32_t NaturalRowCount() const;

  // Record shown at `row`, or nothing (a row beyond the flagged list or the record count).
  std::optional<uint32_t> RecordAt(uint32_t row) const;
  // The same for the row after the one that showed `previous`: in the unflagged-only view a
  // step past the flagged records from there, so that a pass over many rows costs a look-up per
  // row rather than a search.
  std::optional<uint32_t> RecordAfter(uint32_t row, uint32_t previous) const;
  // Text of one cell (column as in ListColumn) as UTF-8, read in the log's encoding, with its
  // control characters in their visible form (as the Copy text has them), so that a cell is one
  // line and no override turns its text round; false, with `out` empty, when the row has no record
  // or the column no text.
  bool CellText(uint32_t row, int column, std::string& out) const;
  std::string CellText(uint32_t row, int column) const;
  // The cell's text as the record holds it, control characters and all, as UTF-8: what a search
  // for the cell's value must be given to find the record again.
  std::string ExactCellText(uint32_t row, int column) const;
  // Whether the row gets the flag image; nothing when the row has no image answer at all.
  std::optional<bool> RowFlagged(uint32_t row) const;
  // Whether the row is drawn on the flag tint: a flagged row that is not selected, in the view
  // of all records only (in the flagged-only view every row is flagged, and a tint on each would
  // say nothing and hide the selection's contrast).
  bool RowTinted(uint32_t row, bool selected) const;
  // The note on the row's record, which the flag column marks and the row's tooltip shows; null
  // for a row without one.
  const std::string* RowNote(uint32_t row) const;

  OpenLog* Log() const { return log_; }
  // Which of several logs the row's record comes from (its file name); empty with one log.
  std::string LogNameOf(uint32_t row) const;
  // Whether the rows come from several logs (the Log column has something to show).
  bool SeveralLogs() const;
  // The log's encoding was set anew: the cells read it from now on.
  void EncodingChanged();

 private:
  enum class CellForm { kVisible, kExact };
  bool AppendCellText(uint32_t row, int column, std::string& out, CellForm form) const;
  void AppendText(std::string& out, std::string_view text, CellForm form) const;
  bool HasSource() const { return log_ != nullptr || logs_ != nullptr; }
  uint32_t SourceRecordCount() const;
  const TextEncoding& Encoding() const;

  OpenLog* log_ = nullptr;
  LogSet* logs_ = nullptr;  // instead of log_
  const FlaggedList* flags_ = nullptr;
  const RecordNotes* notes_ = nullptr;
  RowMode mode_ = RowMode::kAllRecords;
  uint32_t rowCount_ = 0;
  ControlForm controlForm_ = ControlFormForLocale();
  // Whether the log's bytes are decoded for the window, or are the UTF-8 it shows already.
  bool decode_ = false;
  // Reused by every cell, so that painting allocates nothing; the rows are read on one thread.
  mutable std::string decoded_;
};

}  // namespace pelmora
