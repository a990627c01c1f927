#include "logmodel/message_trace.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/flag_query.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

constexpr int32_t kOpen = kConnectionOpenedEvent;
constexpr int32_t kClose = kConnectionClosedEvent;

class MessageTraceTest : public testing::Test {
 protected:
  std::vector<uint32_t> Trace(const std::vector<LogRecord>& records, std::string_view id) {
    log_.reset();  // Windows cuts no mapped file: the mapping goes first
    file_.WriteRecords(records);
    log_.emplace();
    EXPECT_TRUE(log_->LoadRecords(file_.path().c_str()));
    const std::optional<FlaggedList> traced = TraceMessage(*log_, id);
    EXPECT_TRUE(traced);
    return traced ? traced->Indices() : std::vector<uint32_t>{};
  }

  TempLogFile file_{"trace.pmlog"};
  std::optional<OpenLog> log_;
};

TEST_F(MessageTraceTest, TheThreadIsFollowedToItsCloseAndNoFurther) {
  const std::vector<LogRecord> records{
      MakeRecord(10, 1, 1, kOpen, "10.0.0.1"),        // 0: before the message: not traced
      MakeRecord(11, 1, 1, 102, "10.0.0.1", "M-1"),   // 1: the hit
      MakeRecord(12, 2, 2, 102, "10.0.0.2", "M-2"),   // 2: another conversation
      MakeRecord(13, 1, 1, 105, "10.0.0.1", "m-1"),   // 3: the same message, case aside
      MakeRecord(14, 2, 2, kClose, "10.0.0.2"),       // 4
      MakeRecord(15, 1, 1, 110, "10.0.0.1"),          // 5: delivery, no MessageId
      MakeRecord(16, 1, 1, kClose, "10.0.0.1"),       // 6: the close, traced
      MakeRecord(17, 1, 3, kOpen, "10.0.0.9"),        // 7: the thread's next connection
      MakeRecord(18, 1, 3, 102, "10.0.0.9", "M-1x"),  // 8: a MessageId that only begins alike
  };
  EXPECT_EQ(Trace(records, "M-1"), (std::vector<uint32_t>{1, 3, 5, 6}));
}

TEST_F(MessageTraceTest, ANewConnectionOrTheTimeWindowEndsAConversationThatNeverCloses) {
  std::vector<LogRecord> records{
      MakeRecord(100, 1, 1, 102, "", "M"),  // 0
      MakeRecord(150, 1, 1, 110),           // 1
      MakeRecord(160, 1, 2, kOpen),         // 2: a new connection, the close never written
      MakeRecord(170, 1, 2, 110),           // 3
      MakeRecord(200, 4, 4, 102, "", "M"),  // 4: the message again, on a thread that never closes
  };
  for (uint32_t second = 210; second <= 900; second += 30) {
    records.push_back(MakeRecord(second, 4, 4, 110));  // 5.. ; the window ends at 800
  }
  std::vector<uint32_t> expected{0, 1, 4};
  for (uint32_t i = 5; i < records.size(); ++i) {
    if (records[i].time <= 200 + kTraceWindowSeconds) {
      expected.push_back(i);
    }
  }
  EXPECT_EQ(Trace(records, "M"), expected);
  EXPECT_LT(expected.size(), records.size() - 2);
}

TEST_F(MessageTraceTest, ALaterHitOfAPassedConversationWidensTheWindow) {
  std::vector<LogRecord> records{MakeRecord(0, 1, 1, 102, "", "M")};  // 0
  records.push_back(MakeRecord(500, 1, 1, 105, "", "M"));             // 1: inside the first window
  records.push_back(MakeRecord(700, 1, 1, 110));      // 2: past it, inside the second
  records.push_back(MakeRecord(1000, 1, 1, kClose));  // 3
  records.push_back(MakeRecord(1200, 1, 1, 110));     // 4: past the second
  EXPECT_EQ(Trace(records, "M"), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(MessageTraceTest, AnUnknownOrEmptyMessageTracesNothingAndTheStepReplays) {
  const std::vector<LogRecord> records{MakeRecord(1, 1, 1, 102, "", "M"),
                                       MakeRecord(2, 1, 1, kClose), MakeRecord(3, 2, 2, 20)};
  EXPECT_TRUE(Trace(records, "nope").empty());
  EXPECT_TRUE(Trace(records, "").empty());  // not the records without a MessageId
  // A saved trace step gives the same flags again, and appended records of the message pass it.
  const int message = static_cast<int>(SearchField::kMessageId);
  const std::vector<FlagStep> steps{{FlagOperation::kTrace, message, "M"}};
  EXPECT_EQ(ApplyFlagSteps(*log_, steps)->Indices(), (std::vector<uint32_t>{0, 1}));
  const std::vector<LogRecord> appended{MakeRecord(4, 1, 1, 110),
                                        MakeRecord(5, 3, 3, 102, "", "m")};
  EXPECT_EQ(FlaggedByStepsAmong(appended.data(), 2, steps), (std::vector<uint32_t>{1}));
}

}  // namespace
}  // namespace pelmora
