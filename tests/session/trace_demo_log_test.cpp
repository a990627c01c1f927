// Trace This Message checked against the demo generator, which knows which records make up
// each conversation it wrote.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/list_columns.h"
#include "session/window_session.h"
#include "tools/demo_log_generator.h"

namespace pelmora {
namespace {

// About four seconds between records: a conversation spans a few minutes, well inside the trace's
// ten minutes, while six of them run at once on other threads.
constexpr uint64_t kSeed = 20261210;
constexpr uint64_t kRecords = 20000;

class TraceDemoLogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WriteDemoLog(log_.path(), kRecords, kSeed, error)) << error;
    ASSERT_FALSE(window_.Open(log_.path()).refused);
  }

  // The MessageId of record `index`.
  std::string MessageIdAt(uint32_t index) const {
    return window_.Session().Rows().ExactCellText(index, static_cast<int>(ListColumn::kMessageId));
  }

  // Traces the message through the context menu of one of its rows; the records flagged.
  std::vector<uint64_t> Traced(uint32_t row) {
    const CellMenu& menu = window_.ContextMenu(row, static_cast<int>(ListColumn::kMessageId));
    EXPECT_FALSE(menu.Empty());
    [[maybe_unused]] const WindowUpdate cleared = window_.ClearFlags();
    // Trace is the last flag step of the menu (Note... follows it).
    std::size_t trace = 0;
    for (std::size_t i = 0; i < menu.Items().size(); ++i) {
      const std::optional<FlagStep>& step = menu.Items()[i].step;
      if (step && step->operation == FlagOperation::kTrace) {
        trace = i;
      }
    }
    const WindowUpdate traced = window_.ContextMenuChosen(trace, {});
    EXPECT_NE(traced.result.value_or("").find("flagged by tracing message"), std::string::npos);
    std::vector<uint64_t> flagged;
    for (const uint32_t index : window_.Session().Flags().Indices()) {
      flagged.push_back(index);
    }
    return flagged;
  }

  test::TempLogFile log_{"trace.pmlog"};
  WindowSession window_;
};

TEST_F(TraceDemoLogTest, EveryConversationIsTracedExactlyDespiteTheOnesCrossingIt) {
  std::set<std::string> seen;
  int crossing = 0;
  for (uint32_t row = 0; row < kRecords && seen.size() < 40; row += 97) {
    const std::string id = MessageIdAt(row);
    if (id.empty() || !seen.insert(id).second) {
      continue;
    }
    const std::vector<uint64_t> expected = DemoConversationRecords(kSeed, kRecords, id);
    ASSERT_FALSE(expected.empty()) << id;
    // Other threads' records lie between the conversation's first and last.
    crossing += expected.back() - expected.front() + 1 > expected.size() ? 1 : 0;
    EXPECT_EQ(Traced(row), expected) << "message " << id;
  }
  EXPECT_GE(seen.size(), 30u);
  EXPECT_GE(crossing, 30);
}

TEST_F(TraceDemoLogTest, AConversationCutByTheEndOfTheLogIsTracedToTheEnd) {
  // The last record with a MessageId belongs to a conversation the log's end cut short, unless it
  // happens to be the closing one; look back for one that was cut.
  for (uint32_t row = kRecords - 1; row > kRecords - 200; --row) {
    const std::string id = MessageIdAt(row);
    if (id.empty()) {
      continue;
    }
    const std::vector<uint64_t> expected = DemoConversationRecords(kSeed, kRecords, id);
    const std::string lastEvent = window_.Session().Rows().ExactCellText(
        static_cast<uint32_t>(expected.back()), static_cast<int>(ListColumn::kEvent));
    if (lastEvent == "106") {
      continue;  // closed before the end
    }
    EXPECT_EQ(Traced(row), expected) << "message " << id;
    return;
  }
  FAIL() << "no conversation cut by the end of the log";
}

}  // namespace
}  // namespace pelmora
