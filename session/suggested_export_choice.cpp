/*
 * Prefers flagged records unless none are flagged and some rows are selected.
 */
#include "session/suggested_export_choice.h"

namespace pelmora {

ExportChoice SuggestedExportChoice(uint64_t flagged, uint64_t selected) {
  return flagged > 0 || selected == 0 ? ExportChoice::kFlaggedRecords : ExportChoice::kSelectedRows;
}

}  // namespace pelmora
