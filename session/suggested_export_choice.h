#pragma once

#include <cstdint>

#include "session/session_commands.h"

namespace pelmora {

// The records the export dialog offers first, given how many each choice would write: the
// flagged records when there are any or when nothing is selected, else the selected rows.
ExportChoice SuggestedExportChoice(uint64_t flagged, uint64_t selected);

}  // namespace pelmora
