#pragma once

#include <cstdint>
#include <string>

#include "session/copy_text.h"

namespace pelmora {

// What the window tells the user about a copy of the selected rows, the same in every front end.

// A selection of more rows than this shows the copy's progress at once instead of after a delay.
bool CopyShowsProgressAtOnce(uint64_t selectedRows);

// The message for a copy that failed with `outcome` under a limit of `limitBytes` of text; empty
// for a copy that was done, cancelled or refused because another task runs.
std::string CopyFailureText(CopyOutcome outcome, uint64_t limitBytes);

}  // namespace pelmora
