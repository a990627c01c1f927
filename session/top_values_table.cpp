/*
 * Turns a field's tally into the rows of a Top Values table and answers each display question from
 * those rows. Fill must run first: it keeps the tally's size, approximation and undercount, and
 * builds rows_ with each value's text, count, share of the records counted and bar fraction.
 * CellText, BarIn, Summary, StepFor and CsvText only read what Fill stored, so before it they see
 * an empty table. A row marked none stands for records whose value text is empty.
 */
#include "session/top_values_table.h"

#include <algorithm>
#include <cstdio>

#include "logmodel/encoded_text.h"
#include "logmodel/flag_query.h"
#include "logmodel/text_escapes.h"
#include "session/number_text.h"

namespace pelmora {

namespace {

// The thread, object, event, address and message id keys search their own field; any other key,
// the first word among them, searches the description.
int SearchFieldOf(StatisticKey key) {
  switch (key) {
    case StatisticKey::kThread:
      return static_cast<int>(SearchField::kThreadId);
    case StatisticKey::kObject:
      return static_cast<int>(SearchField::kObjectId);
    case StatisticKey::kEvent:
      return static_cast<int>(SearchField::kEventId);
    case StatisticKey::kIpAddress:
      return static_cast<int>(SearchField::kIpAddress);
    case StatisticKey::kMessageId:
      return static_cast<int>(SearchField::kMessageId);
    default:
      return static_cast<int>(SearchField::kDescription);
  }
}

// `share` is a fraction: 56 of 1,204 records gives 0.0465..., written as "4.65".
std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", share * 100);
  return text;
}

}  // namespace

void TopValuesTable::Fill(const RecordStatistics& statistics, StatisticKey key,
                          const TextEncoding& encoding, std::size_t rows) {
  key_ = key;
  counted_ = statistics.counted;
  values_ = statistics.tally.Size();
  approximate_ = statistics.tally.Approximate();
  undercount_ = statistics.tally.MaxUndercount();
  rows_.clear();
  const auto entries = statistics.tally.MostFrequent(rows);
  // The first entry's count scales every bar: counts 200 and 50 give bars 1.0 and 0.25.
  const uint64_t largest = entries.empty() ? 0 : entries.front().second;
  // Only these keys' values are log text, converted from the log's encoding to UTF-8; the others
  // are used as StatisticValueText gives them.
  const bool text = key == StatisticKey::kIpAddress || key == StatisticKey::kMessageId ||
                    key == StatisticKey::kFirstWord;
  for (const auto& [tallied, count] : entries) {
    TopValueRow row;
    const std::string value = StatisticValueText(key, tallied);
    row.none = value.empty();
    row.value = row.none ? std::string(kNoValueLabel) : text ? Utf8Of(value, encoding) : value;
    row.count = count;
    // No records counted gives a share of 0 rather than a division by zero.
    row.share = counted_ > 0 ? static_cast<double>(count) / static_cast<double>(counted_) : 0;
    row.bar = largest > 0 ? static_cast<double>(count) / static_cast<double>(largest) : 0;
    rows_.push_back(std::move(row));
  }
}

std::string TopValuesTable::CellText(std::size_t row, TopValueColumn column) const {
  if (row >= rows_.size()) {
    return {};
  }
  switch (column) {
    case TopValueColumn::kValue:
      return rows_[row].value;
    case TopValueColumn::kCount:
      return GroupedNumber(rows_[row].count);
    case TopValueColumn::kShare:
      return Percent(rows_[row].share);
    case TopValueColumn::kBar:
      break;
  }
  return {};
}

PixelRect TopValuesTable::BarIn(std::size_t row, PixelRect cell) const {
  // A bar the cell's full height would merge with the bars of the rows above and below.
  constexpr int kInsetX = 2;
  constexpr int kInsetY = 3;
  // Past the rows the bar is a zero-size rectangle at the cell's corner, which draws nothing.
  if (row >= rows_.size()) {
    return {cell.left, cell.top, 0, 0};
  }
  // A cell 100 pixels wide leaves 96 for the bar, so a row at half the largest count gets 48; the
  // clamp keeps the bar inside the cell.
  const int room = std::max(cell.width - 2 * kInsetX, 0);
  const double fraction = std::clamp(rows_[row].bar, 0.0, 1.0);
  return {cell.left + kInsetX, cell.top + kInsetY, static_cast<int>(room * fraction),
          std::max(cell.height - 2 * kInsetY, 0)};
}

std::string TopValuesTable::Summary() const {
  std::string text = GroupedNumber(values_) + (values_ == 1 ? " value in " : " values in ") +
                     GroupedNumber(counted_) + (counted_ == 1 ? " record" : " records");
  // Only a tally that had to cut says so, with the most by which a count may be low.
  if (approximate_) {
    text += "; more values than can be counted exactly: counts may be low by up to " +
            GroupedNumber(undercount_) + ", rarer values are left out";
  }
  return text;
}

std::optional<FlagStep> TopValuesTable::StepFor(std::size_t row, bool unflag) const {
  // A none row gives no step except for MessageId.
  if (row >= rows_.size() || (rows_[row].none && key_ != StatisticKey::kMessageId)) {
    return std::nullopt;
  }
  FlagStep step;
  step.operation = unflag ? FlagOperation::kUnflag : FlagOperation::kFlag;
  step.field = SearchFieldOf(key_);
  // The none row of MessageId searches for the empty text rather than for the "(none)" label.
  step.text = rows_[row].none ? std::string() : rows_[row].value;
  return step;
}

std::string TopValuesTable::CsvText() const {
  std::string text = "Value,Count,Share\r\n";
  for (const TopValueRow& row : rows_) {
    // Counts are plain digits here, not grouped as CellText shows them, and a none row's value is
    // empty.
    AppendCsvQuoted(text, row.none ? std::string() : row.value);
    text += "," + std::to_string(row.count) + "," + Percent(row.share) + "\r\n";
  }
  return text;
}

}  // namespace pelmora
