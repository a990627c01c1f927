#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/record_statistics.h"
#include "logmodel/text_encoding.h"
#include "session/pixel_rect.h"
#include "session/top_value_columns.h"

namespace pelmora {

// One row of the Top Values table: the value as the window shows it (UTF-8), its count, its
// share of the records counted, and the length of its bar as a fraction of the largest count.
struct TopValueRow {
  std::string value;  // kNoValueLabel for the records that have none (empty in the CSV)
  bool none = false;
  uint64_t count = 0;
  double share = 0;
  double bar = 0;
};

// What the table shows for the records whose field is empty (no address, no message id, an
// empty description): a blank row would read as a display fault.
inline constexpr std::string_view kNoValueLabel = "(none)";

// The fields a Top Values table offers, in the order of its field box, with their labels.
struct TopValueField {
  StatisticKey key;
  std::string_view label;
};
inline constexpr std::array<TopValueField, 6> kTopValueFields = {{
    {StatisticKey::kIpAddress, "IP Address"},
    {StatisticKey::kEvent, "Event Id"},
    {StatisticKey::kObject, "Object Id"},
    {StatisticKey::kThread, "Thread Id"},
    {StatisticKey::kMessageId, "MessageId"},
    {StatisticKey::kFirstWord, "Description (first word)"},
}};

// The most frequent values of one field over the records counted (the flagged ones, all, or the
// selected rows), as both windows show them: the rows, a summary line, the flag operation a
// double-click on a row makes, and the table as CSV for the clipboard.
class TopValuesTable {
 public:
  static constexpr std::size_t kDefaultRows = 1000;

  // The rows of `statistics`, counted by `key` over records in `encoding`; at most `rows`.
  void Fill(const RecordStatistics& statistics, StatisticKey key, const TextEncoding& encoding,
            std::size_t rows = kDefaultRows);

  const std::vector<TopValueRow>& Rows() const { return rows_; }
  // The text of a cell: the value, its count grouped by thousands, its share in per cent to two
  // places as the CSV has it; nothing in the bar's cell, nor past the rows.
  std::string CellText(std::size_t row, TopValueColumn column) const;
  // Where the bar of `row` is filled in its cell `cell`: inset from the cell's edges, as long
  // as the row's count against the largest; empty past the rows.
  PixelRect BarIn(std::size_t row, PixelRect cell) const;
  StatisticKey Key() const { return key_; }
  // "225,642 values in 3,441,480 records" and, where the tally had to cut, that the counts of
  // the tail are approximate.
  std::string Summary() const;
  // A double-click on `row`: Flag (or, with the modifier, Unflag) the field's search for the
  // value, as the field box and Containing would; the Description's search finds the word
  // anywhere in it. Nothing for the row of records without an address or a first word: an empty
  // search text there matches every record, not the empty ones (an empty MessageId is matched
  // whole, so that row has its step).
  std::optional<FlagStep> StepFor(std::size_t row, bool unflag) const;
  // The table as RFC 4180 CSV with a header: Value,Count,Share (the share in per cent).
  std::string CsvText() const;

 private:
  std::vector<TopValueRow> rows_;
  StatisticKey key_ = StatisticKey::kIpAddress;
  uint64_t counted_ = 0;
  std::size_t values_ = 0;
  bool approximate_ = false;
  uint64_t undercount_ = 0;
};

}  // namespace pelmora
