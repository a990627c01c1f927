#pragma once

#include <array>
#include <string_view>

namespace pelmora {

// The columns of the record list; column 0 carries only the flag image.
enum class ListColumn : int {
  kFlag = 0,
  kTime,
  kThread,
  kObject,
  kEvent,
  kIpAddress,
  kMessageId,
  kDescription,
  // The file name of the row's log. Last, so that layouts stored before it came still fit the
  // columns before it; shown only while several logs are open (see ColumnChooser).
  kLog,
};
inline constexpr int kListColumnCount = 9;

enum class ColumnAlignment { kLeft, kRight };

struct ListColumnInfo {
  std::string_view heading;
  ColumnAlignment alignment;
  int width;  // initial width in pixels
};

inline constexpr std::array<ListColumnInfo, kListColumnCount> kListColumns{{
    {"", ColumnAlignment::kLeft, 20},
    {"Time", ColumnAlignment::kLeft, 75},
    {"Thread", ColumnAlignment::kRight, 60},
    {"Object", ColumnAlignment::kRight, 60},
    {"Event", ColumnAlignment::kRight, 60},
    {"IP Address", ColumnAlignment::kLeft, 90},
    {"MessageId", ColumnAlignment::kLeft, 150},
    {"Description", ColumnAlignment::kLeft, 1000},
    {"Log", ColumnAlignment::kLeft, 120},
}};

constexpr bool IsListColumn(int column) {
  return column >= 0 && column < kListColumnCount;
}

}  // namespace pelmora
