#include "session/flag_marks.h"

#include <algorithm>

#include "logmodel/flagged_list.h"
#include "session/flag_rank.h"

namespace pelmora {

std::vector<MarkRun> FlagMarkRuns(const FlaggedList& flags, uint32_t rowCount, int trackPixels) {
  std::vector<MarkRun> runs;
  if (rowCount == 0 || trackPixels <= 0 || flags.Count() == 0) {
    return runs;
  }
  const uint64_t rows = rowCount;
  const uint64_t pixels = static_cast<uint64_t>(trackPixels);
  // First row that pixel row y stands for, and the end of its rows (at least one row).
  const auto firstRowOf = [&](uint64_t y) { return y * rows / pixels; };
  const auto endRowOf = [&](uint64_t y) { return std::max(firstRowOf(y) + 1, firstRowOf(y + 1)); };
  // The last pixel row whose first row is at or before `row`.
  const auto lastPixelOf = [&](uint64_t row) {
    uint64_t y = std::min(pixels - 1, (row * pixels + pixels - 1) / rows);  // near the answer
    while (y > 0 && firstRowOf(y) > row) {
      --y;
    }
    while (y + 1 < pixels && firstRowOf(y + 1) <= row) {
      ++y;
    }
    return y;
  };

  uint32_t position = 0;
  while (position < flags.Count()) {
    const uint32_t record = flags.At(position);
    if (record >= rowCount) {
      break;
    }
    // With fewer rows than pixel rows one row is stood for by several pixel rows.
    const uint64_t last = lastPixelOf(record);
    uint64_t first = last;
    while (first > 0 && endRowOf(first - 1) > record) {
      --first;
    }
    if (!runs.empty() && static_cast<uint64_t>(runs.back().first + runs.back().count) >= first) {
      runs.back().count = static_cast<int>(last + 1 - static_cast<uint64_t>(runs.back().first));
    } else {
      runs.push_back({static_cast<int>(first), static_cast<int>(last - first + 1)});
    }
    if (last + 1 >= pixels) {
      break;
    }
    // Every flag that these pixel rows stand for is marked: go on past their rows.
    const uint64_t nextRow = std::min(endRowOf(last), rows);
    position = FirstFlaggedAtOrAfter(flags, static_cast<uint32_t>(nextRow));
  }
  return runs;
}

}  // namespace pelmora
