#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "session/column_layout.h"

namespace pelmora {

class RecordRows;

// Room between a cell's edge and its text, on both sides, as list controls leave it.
inline constexpr int kCellPadding = 6;

// One line of the column header's menu: a column that can be shown or hidden.
struct ColumnMenuEntry {
  std::string_view name;
  bool shown = true;
  bool enabled = true;  // the last shown column cannot be hidden
};

// What the user does with the record list's columns, the same on every platform: the widths and
// hidden columns come from the settings store when the list is made (the defaults from the list's
// font, so that at any DPI an address, a time and a 7-digit or negative id fit), go back to it as
// they change, a double-click on a divider fits a column to what is in view, and the header's menu
// hides and shows columns, one always staying shown. The Log column shows only while several logs
// are open (and the user has not hidden it); with one log its menu line is unchecked and greyed.
class ColumnChooser {
 public:
  // The width of a text (in the log's 8-bit encoding) in the list's font, in pixels.
  using TextWidth = std::function<int(std::string_view)>;

  explicit ColumnChooser(TextWidth cellWidth);

  const ColumnLayout& Layout() const { return layout_; }
  // Whether the column is off the screen: hidden by the user, or the Log column with one log.
  bool Hidden(int column) const;
  // The column's width on screen: 0 while it is hidden.
  int ShownWidth(int column) const;
  std::array<ColumnMenuEntry, kListColumnCount> MenuEntries() const;

  // Each answers whether the layout changed (the header and the rows must follow).
  // The list shows several logs now, or one (or none): the Log column comes or goes.
  bool SetSeveralLogs(bool several);
  bool SetShown(int column, bool shown);
  // The user dragged a divider: remembered now, stored by StorePending once the drag rests.
  bool Resized(int column, int width);
  void StorePending();
  // Fits the column to its heading (`headingWidth`, measured in the header's font) and to the
  // texts of rows first..end-1, and stores the width.
  bool Fit(int column, int headingWidth, const RecordRows& rows, uint32_t first, uint32_t end);

 private:
  TextWidth cellWidth_;
  ColumnLayout layout_;
  std::array<bool, kListColumnCount> widthPending_{};
  bool severalLogs_ = false;
};

}  // namespace pelmora
