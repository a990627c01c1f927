#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

class FlaggedList;

// A run of pixel rows of a scroll bar's track that carries a mark.
struct MarkRun {
  int first = 0;
  int count = 0;

  friend bool operator==(const MarkRun&, const MarkRun&) = default;
};

// Where the scroll bar of a list of `rowCount` rows, showing every record (row r is record r),
// marks flagged records: each of the track's `trackPixels` pixel rows stands for the rows
// [y * rowCount / trackPixels, (y + 1) * rowCount / trackPixels) (at least one row), and is marked
// when a flagged record lies among them. Adjacent marked pixel rows form one run.
//
// The work goes by pixel rows and flagged positions found by binary search, never by record:
// at most min(trackPixels, flagged count) searches of O(log flagged count) each, so 10 M flags over
// 344 M rows cost what 1,000 pixel rows cost. Flags at or past `rowCount` are not shown.
std::vector<MarkRun> FlagMarkRuns(const FlaggedList& flags, uint32_t rowCount, int trackPixels);

}  // namespace pelmora
