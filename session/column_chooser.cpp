#include "session/column_chooser.h"

#include <algorithm>
#include <vector>

#include "session/record_rows.h"

namespace pelmora {

namespace {

// The widest value of each column, measured in the list's font; empty where the design width
// stands (the flag image, and the free texts that the user widens as they need).
constexpr std::array<std::string_view, kListColumnCount> kWidestValues = {
    "", "00:00:00", "-8888888", "-8888888", "-8888888", "255.255.255.255", "", "", ""};
constexpr int kLogColumn = static_cast<int>(ListColumn::kLog);
// Ten digits in the font the design widths were made for.
constexpr int kDesignDigitsWidth = 60;

FontColumnWidths FontWidths(const ColumnChooser::TextWidth& cellWidth) {
  FontColumnWidths widths{};
  const int digits = cellWidth("0123456789");
  for (int column = 0; column < kListColumnCount; ++column) {
    const std::string_view widest = kWidestValues[static_cast<std::size_t>(column)];
    // A larger font (or DPI) widens every column in step with it.
    const int scaled = kListColumns[static_cast<std::size_t>(column)].width *
                       std::max(digits, kDesignDigitsWidth) / kDesignDigitsWidth;
    const int fitted = widest.empty() ? 0 : cellWidth(widest) + 2 * kCellPadding + 2;
    widths[static_cast<std::size_t>(column)] = column == 0 ? 0 : std::max(scaled, fitted);
  }
  return widths;
}

}  // namespace

ColumnChooser::ColumnChooser(TextWidth cellWidth)
    : cellWidth_(std::move(cellWidth)), layout_(ReadColumnLayout(FontWidths(cellWidth_))) {}

bool ColumnChooser::Hidden(int column) const {
  return !IsListColumn(column) || layout_.hidden[static_cast<std::size_t>(column)] ||
         (column == kLogColumn && !severalLogs_);
}

int ColumnChooser::ShownWidth(int column) const {
  return Hidden(column) ? 0 : layout_.widths[static_cast<std::size_t>(column)];
}

bool ColumnChooser::SetSeveralLogs(bool several) {
  if (several == severalLogs_) {
    return false;
  }
  severalLogs_ = several;
  return !layout_.hidden[static_cast<std::size_t>(kLogColumn)];
}

std::array<ColumnMenuEntry, kListColumnCount> ColumnChooser::MenuEntries() const {
  std::array<ColumnMenuEntry, kListColumnCount> entries{};
  for (int column = 0; column < kListColumnCount; ++column) {
    const auto index = static_cast<std::size_t>(column);
    entries[index].name = column == 0 ? std::string_view("Flag") : kListColumns[index].heading;
    entries[index].shown = !Hidden(column);
    entries[index].enabled = layout_.hidden[index] || CanHideColumn(layout_, column);
  }
  // With one log there is nothing for the Log column to show, whatever the user chose.
  if (!severalLogs_) {
    entries[static_cast<std::size_t>(kLogColumn)].enabled = false;
  }
  return entries;
}

bool ColumnChooser::SetShown(int column, bool shown) {
  if (!IsListColumn(column) || layout_.hidden[static_cast<std::size_t>(column)] == !shown ||
      (!shown && !CanHideColumn(layout_, column)) || (column == kLogColumn && !severalLogs_)) {
    return false;
  }
  layout_.hidden[static_cast<std::size_t>(column)] = !shown;
  StoreColumnHidden(column, !shown);
  return true;
}

bool ColumnChooser::Resized(int column, int width) {
  // Hiding a column makes it 0 wide in some headers; that is no width of the user's.
  if (Hidden(column) || width <= 0) {
    return false;
  }
  const auto index = static_cast<std::size_t>(column);
  const int32_t held = std::clamp(width, kMinimumColumnWidth, kMaximumColumnWidth);
  if (layout_.widths[index] == held) {
    return false;
  }
  layout_.widths[index] = held;
  widthPending_[index] = true;
  return true;
}

void ColumnChooser::StorePending() {
  for (int column = 0; column < kListColumnCount; ++column) {
    const auto index = static_cast<std::size_t>(column);
    if (widthPending_[index]) {
      widthPending_[index] = false;
      StoreColumnWidth(column, layout_.widths[index]);
    }
  }
}

bool ColumnChooser::Fit(int column, int headingWidth, const RecordRows& rows, uint32_t first,
                        uint32_t end) {
  if (Hidden(column)) {
    return false;
  }
  // The header's own margins need a little more than a cell's padding.
  std::vector<int32_t> widths{headingWidth + 2 * kCellPadding + 8};
  if (column == 0) {
    widths.push_back(kListColumns[0].width);
  } else {
    std::string text;
    for (uint32_t row = first; row < std::min(end, rows.RowCount()); ++row) {
      if (rows.CellText(row, column, text)) {
        widths.push_back(cellWidth_(text) + 2 * kCellPadding + 1);
      }
    }
  }
  const bool changed = Resized(column, FittedColumnWidth(widths));
  StorePending();
  return changed;
}

}  // namespace pelmora
