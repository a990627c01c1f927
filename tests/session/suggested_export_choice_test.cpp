/*
 * Checks that the suggested export is the flagged records whenever any are flagged or nothing is
 * selected, and the selected rows only when rows are selected but none are flagged.
 */
#include "session/suggested_export_choice.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(SuggestedExportChoice, FlagsFirstTheSelectionOnlyWithoutFlags) {
  EXPECT_EQ(SuggestedExportChoice(0, 0), ExportChoice::kFlaggedRecords);
  EXPECT_EQ(SuggestedExportChoice(3, 0), ExportChoice::kFlaggedRecords);
  EXPECT_EQ(SuggestedExportChoice(3, 7), ExportChoice::kFlaggedRecords);
  EXPECT_EQ(SuggestedExportChoice(0, 7), ExportChoice::kSelectedRows);
}

}  // namespace
}  // namespace pelmora
