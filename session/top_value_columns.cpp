#include "session/top_value_columns.h"

#include <algorithm>

namespace pelmora {

std::array<int, kTopValueColumnCount> TopValueColumnWidths(int room) {
  constexpr std::array<int, kTopValueColumnCount> kPercent = {40, 18, 16, 26};
  const int width = std::max(room, 0);
  std::array<int, kTopValueColumnCount> widths{};
  int given = 0;
  for (std::size_t column = 0; column + 1 < kTopValueColumnCount; ++column) {
    widths[column] = width * kPercent[column] / 100;
    given += widths[column];
  }
  // The bars take the pixels the rounding left, so that no strip of nothing follows them.
  widths.back() = width - given;
  return widths;
}

bool TopValueColumnRightAligned(TopValueColumn column) {
  return column == TopValueColumn::kCount || column == TopValueColumn::kShare;
}

}  // namespace pelmora
