#include "session/shown_flag_marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "logmodel/log_file_support.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

TEST(ShownFlagMarks, MarkTheFlagsOverEveryRecordButNotInTheFlaggedOnlyView) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < 100; ++i) {
    records.push_back(MakeRecord(i, 0, 0, 0, "", "", i == 10 || i == 90 ? "Spam" : "Ham"));
  }
  TempLogFile file{"marks.pmlog"};
  file.WriteRecords(records);
  LogSession session;
  EXPECT_TRUE(ShownFlagMarks(session, 50).empty());
  ASSERT_EQ(session.Open(file.path()).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session.Flag(static_cast<int>(SearchField::kDescription), "Spam").outcome,
            FlagOutcome::kDone);

  // Two rows per pixel row: records 10 and 90 sit on pixel rows 5 and 45.
  EXPECT_EQ(ShownFlagMarks(session, 50), (std::vector<MarkRun>{{5, 1}, {45, 1}}));
  session.SetRowMode(RowMode::kFlaggedOnly);
  EXPECT_TRUE(ShownFlagMarks(session, 50).empty());
  session.SetRowMode(RowMode::kAllRecords);
  EXPECT_EQ(ShownFlagMarks(session, 50), (std::vector<MarkRun>{{5, 1}, {45, 1}}));
}

TEST(MarkStripesTest, ANarrowStripeInTheMiddleAtLeastTwoPixelsHigh) {
  const std::vector<MarkStripe> stripes = MarkStripes({{0, 1}, {10, 5}, {49, 1}}, 15, 50);
  ASSERT_EQ(stripes.size(), 3u);
  EXPECT_EQ(stripes[0].left, 5);
  EXPECT_EQ(stripes[0].width, 5);
  EXPECT_EQ(stripes[0].height, 2);  // a lone pixel row made visible
  EXPECT_EQ(stripes[1].height, 5);
  EXPECT_EQ(stripes[2].height, 1);                      // the last pixel row: held inside the track
  EXPECT_EQ(MarkStripes({{0, 1}}, 6, 50)[0].width, 3);  // a thin bar still shows three pixels
  EXPECT_EQ(MarkStripes({{0, 1}}, 2, 50)[0].width, 2);  // ... unless it is thinner than that
  EXPECT_TRUE(MarkStripes({{50, 1}}, 15, 50).empty());  // beyond the track
}

}  // namespace
}  // namespace pelmora
