#pragma once

#include <array>
#include <cstddef>

namespace pelmora {

// The columns of the Top Values table, in the order of kTopValueColumns' headings.
enum class TopValueColumn { kValue, kCount, kShare, kBar };
inline constexpr std::size_t kTopValueColumnCount = 4;

// The widths of the columns sharing `room` pixels (the table's width less a vertical scroll
// bar's): most for the values, which may be long, and the bars; the counts and shares need a
// few digits. The widths add up to `room`.
std::array<int, kTopValueColumnCount> TopValueColumnWidths(int room);

// Numbers are right-aligned so that their digits line up; texts and bars start on the left.
bool TopValueColumnRightAligned(TopValueColumn column);

}  // namespace pelmora
