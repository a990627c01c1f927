#include "session/flag_steps.h"

#include <algorithm>

#include "logmodel/flagged_list.h"
#include "session/flag_rank.h"

namespace pelmora {

std::optional<uint32_t> FlaggedAfterRow(const FlaggedList& flags, bool flaggedOnly,
                                        std::optional<uint32_t> row) {
  const uint32_t count = flags.Count();
  uint32_t position = 0;
  if (row) {
    if (flaggedOnly) {
      position = *row + 1 > *row ? *row + 1 : count;
    } else {
      position = *row == UINT32_MAX ? count : FirstFlaggedAtOrAfter(flags, *row + 1);
    }
  }
  if (position >= count) {
    return std::nullopt;
  }
  return position;
}

std::optional<uint32_t> FlaggedBeforeRow(const FlaggedList& flags, bool flaggedOnly,
                                         std::optional<uint32_t> row) {
  const uint32_t count = flags.Count();
  if (count == 0) {
    return std::nullopt;
  }
  if (!row) {
    return count - 1;
  }
  // The number of flagged records before the row; the last of them is one less.
  const uint32_t before = flaggedOnly ? std::min(*row, count) : FirstFlaggedAtOrAfter(flags, *row);
  if (before == 0) {
    return std::nullopt;
  }
  return before - 1;
}

FlagCursorPlace FlagCursorForRow(const FlaggedList& flags, bool flaggedOnly, uint32_t row) {
  if (flaggedOnly) {
    // Every row of the flagged view is a flag; a row past the flagged list has none.
    if (row < flags.Count()) {
      return {row, false};
    }
    return {static_cast<int64_t>(flags.Count()), true};
  }
  const uint32_t position = FirstFlaggedAtOrAfter(flags, row);
  const bool onFlag = position < flags.Count() && flags.At(position) == row;
  return {position, !onFlag};
}

}  // namespace pelmora
