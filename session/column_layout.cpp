/*
 * Builds the record list's column layout from font-based defaults, lays over it the widths and
 * hidden flags stored under the "columns" settings key, and writes each change back as a single
 * value. Widths outside the limits are dropped both when read and when stored. CanHideColumn and
 * ReadColumnLayout share one count of shown columns that leaves out the Log column, so a column
 * besides Log stays shown.
 */
#include "session/column_layout.h"

#include <algorithm>
#include <string>

#include "settings/settings_key.h"

namespace pelmora {

namespace {

constexpr std::string_view kColumnsKey = "columns";

std::string WidthName(int column) {
  return "w" + std::to_string(column);
}

std::string HiddenName(int column) {
  return "h" + std::to_string(column);
}

// Succeeds only when the query succeeds and reports exactly four bytes; otherwise `out` keeps the
// caller's default.
bool ReadDword(const CSettingsKey& key, const std::string& name, int32_t& out) {
  uint32_t size = sizeof out;
  int32_t value = 0;
  if (!key.QueryValue(name, &value, size) || size != sizeof value) {
    return false;
  }
  out = value;
  return true;
}

bool ValidWidth(int32_t width) {
  return width >= kMinimumColumnWidth && width <= kMaximumColumnWidth;
}

constexpr auto kLogColumn = static_cast<std::size_t>(ListColumn::kLog);

// Shown columns that do not come and go with the number of logs.
std::ptrdiff_t ShownLastingColumns(const ColumnLayout& layout) {
  // Example: Log and Time shown, all else hidden, gives 2 - 1 = 1.
  return std::count(layout.hidden.begin(), layout.hidden.end(), false) -
         (layout.hidden[kLogColumn] ? 0 : 1);
}

}  // namespace

ColumnLayout DefaultColumnLayout(const FontColumnWidths& fontWidths) {
  ColumnLayout layout;
  for (int column = 0; column < kListColumnCount; ++column) {
    // The design width is raised to the font width, then held within the limits: design 50 and
    // font 72 give 72.
    layout.widths[column] = std::clamp(std::max(kListColumns[column].width, fontWidths[column]),
                                       kMinimumColumnWidth, kMaximumColumnWidth);
  }
  return layout;
}

ColumnLayout ReadColumnLayout(const FontColumnWidths& fontWidths) {
  ColumnLayout layout = DefaultColumnLayout(fontWidths);
  const CSettingsKey key(kColumnsKey);
  if (!key.HoldsKey()) {
    return layout;
  }
  for (int column = 0; column < kListColumnCount; ++column) {
    int32_t width = 0;
    if (ReadDword(key, WidthName(column), width) && ValidWidth(width)) {
      layout.widths[column] = width;
    }
    int32_t hidden = 0;
    if (ReadDword(key, HiddenName(column), hidden)) {
      // Any stored value other than 1 shows the column.
      layout.hidden[column] = hidden == 1;
    }
  }
  if (ShownLastingColumns(layout) == 0) {
    // Only Log, or nothing, would be shown, so every column is shown again.
    layout.hidden.fill(false);
  }
  return layout;
}

void StoreColumnWidth(int column, int32_t width) {
  if (!IsListColumn(column) || !ValidWidth(width)) {
    return;
  }
  CSettingsKey key(kColumnsKey, true, SettingsHive::kCurrentUser);
  key.WriteDword(WidthName(column), width);
}

void StoreColumnHidden(int column, bool hidden) {
  if (!IsListColumn(column)) {
    return;
  }
  CSettingsKey key(kColumnsKey, true, SettingsHive::kCurrentUser);
  key.WriteDword(HiddenName(column), hidden ? 1 : 0);
}

bool CanHideColumn(const ColumnLayout& layout, int column) {
  if (!IsListColumn(column) || layout.hidden[column]) {
    return false;
  }
  // Log may go while shown, because another column stays; any other column needs a second lasting
  // column shown.
  return static_cast<std::size_t>(column) == kLogColumn || ShownLastingColumns(layout) > 1;
}

int32_t FittedColumnWidth(const std::vector<int32_t>& textWidths) {
  // An empty list gives 0, which the clamp raises to the minimum width.
  const int32_t widest =
      textWidths.empty() ? 0 : *std::max_element(textWidths.begin(), textWidths.end());
  return std::clamp(widest, kMinimumColumnWidth, kMaximumColumnWidth);
}

}  // namespace pelmora
