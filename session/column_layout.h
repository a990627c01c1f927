#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "session/list_columns.h"

namespace pelmora {

// The widths of the record list's columns and which of them are hidden, as the user left them.
// Kept per user in the settings sub-key "columns" ("w0".."w8" the widths in pixels, "h0".."h8"
// 1 for a hidden column), each written as soon as it changes; a column without a stored value
// (the Log column in a layout stored before it came) has its defaults. `hidden` of the Log column
// is the user's choice for when several logs are open.
struct ColumnLayout {
  std::array<int32_t, kListColumnCount> widths{};
  std::array<bool, kListColumnCount> hidden{};
};

// Widths no column is made narrower or wider than, whatever is stored or fitted.
inline constexpr int32_t kMinimumColumnWidth = 8;
inline constexpr int32_t kMaximumColumnWidth = 4000;

// The least width of each column in the list's font, so that its widest value is never cut at the
// default widths, whatever the font and the DPI (see ColumnChooser); 0 where the design decides.
using FontColumnWidths = std::array<int32_t, kListColumnCount>;

// The design widths, every column shown; each column at least as wide as its font width.
ColumnLayout DefaultColumnLayout(const FontColumnWidths& fontWidths);

// The defaults with what is stored laid over them; stored values out of range are ignored, and
// a stored set that would hide every column but the Log column (which one log does not show)
// shows them all.
ColumnLayout ReadColumnLayout(const FontColumnWidths& fontWidths);

void StoreColumnWidth(int column, int32_t width);
void StoreColumnHidden(int column, bool hidden);

// Whether the column may be hidden: one column besides the Log column always stays shown, so that
// a single log, which never shows that one, still has a column.
bool CanHideColumn(const ColumnLayout& layout, int column);

// The width that fits a column to the texts shown in it (its heading and the visible rows' cells,
// each measured with its padding), within the limits above.
int32_t FittedColumnWidth(const std::vector<int32_t>& textWidths);

}  // namespace pelmora
