#pragma once

#include <cstdint>
#include <optional>

namespace pelmora {

class FlaggedList;

// Where the rows of the list stand in the flagged list, for F3 / Shift+F3 and for the flag cursor
// that follows a row chosen by hand. `row` is a row of the list: the record itself in the full
// list, the position in the flagged list in the flagged-only view (`flaggedOnly`).

// The position of the first flagged record after the row (F3), or of the first one at all when
// there is no row; nothing when there is none after it.
std::optional<uint32_t> FlaggedAfterRow(const FlaggedList& flags, bool flaggedOnly,
                                        std::optional<uint32_t> row);

// The position of the last flagged record before the row (Shift+F3), or of the last one at all
// when there is no row; nothing when there is none before it.
std::optional<uint32_t> FlaggedBeforeRow(const FlaggedList& flags, bool flaggedOnly,
                                         std::optional<uint32_t> row);

// Where the flag cursor goes when the user selects `row` by hand: on the row's own flag when it
// has one; otherwise between the flagged records before and after it, so that ">" goes on to the
// first flagged record after the row and "<" back to the last one before it.
struct FlagCursorPlace {
  int64_t position = -1;  // the flag's position, or the first position after the row
  bool between = false;   // the cursor lies just before `position`, on no flag
};
FlagCursorPlace FlagCursorForRow(const FlaggedList& flags, bool flaggedOnly, uint32_t row);

}  // namespace pelmora
