// The context menu of a list cell: what it offers on each column and row, and that each item is
// the very step the search controls would make, with its words and its Undo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/list_columns.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

constexpr int kColumnTime = static_cast<int>(ListColumn::kTime);
constexpr int kColumnThread = static_cast<int>(ListColumn::kThread);
constexpr int kColumnIp = static_cast<int>(ListColumn::kIpAddress);
constexpr int kColumnMessageId = static_cast<int>(ListColumn::kMessageId);
constexpr int kColumnDescription = static_cast<int>(ListColumn::kDescription);
constexpr int kKeyboard = -1;

// Row 0 carries every field (a Cyrillic MessageId), row 1 has neither an IP Address nor a
// MessageId, rows 2-5 share row 0's thread and IP Address prefix.
std::vector<LogRecord> Records() {
  return {MakeRecord(100, 7, 501, 102, "10.1.2.3", "Ящик-42", "MAIL FROM:<jürgen@example.org>"),
          MakeRecord(101, 8, 502, 20, "", "", "Queue run"),
          MakeRecord(102, 7, 501, 103, "10.1.2.3", "Ящик-42", "RCPT TO"),
          MakeRecord(103, 9, 503, 102, "10.1.2.30", "other", "MAIL FROM"),
          MakeRecord(104, 7, 501, 106, "10.1.2.3", "", "closed"),
          MakeRecord(105, 7, 504, 100, "10.9.9.9", "", "connection")};
}

std::vector<std::string> Labels(const CellMenu& menu) {
  std::vector<std::string> labels;
  for (const CellMenuItem& item : menu.Items()) {
    labels.push_back((item.separatorBefore ? "--" : "") + item.label +
                     (item.enabled ? "" : " (disabled)"));
  }
  return labels;
}

// The result text without its time, which varies.
std::string Untimed(const WindowUpdate& update) {
  const std::string text = update.result.value_or("(none)");
  return text.substr(0, text.rfind(" in "));
}

class CellMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    log_.WriteRecords(Records());
    ASSERT_FALSE(window_.Open(log_.path()).refused);
  }

  TempLogFile log_{"μενού.pmlog"};
  WindowSession window_;
};

TEST_F(CellMenuTest, AFieldCellOffersItsValueAndARowWithAMessageIdOffersTrace) {
  EXPECT_EQ(
      Labels(window_.ContextMenu(0, kColumnThread)),
      (std::vector<std::string>{
          "&Flag Records with This Thread Id", "&Unflag Records with This Thread Id",
          "&Keep Flagged Records with This Thread Id", "--T&race This Message", "--&Note..."}));
  const CellMenu& onMessage = window_.ContextMenu(2, kColumnMessageId);
  ASSERT_EQ(onMessage.Items().size(), 5u);
  const int messageField = static_cast<int>(SearchField::kMessageId);
  EXPECT_EQ(onMessage.StepOf(1), (FlagStep{FlagOperation::kUnflag, messageField, "Ящик-42"}));
  EXPECT_EQ(onMessage.StepOf(3), (FlagStep{FlagOperation::kTrace, messageField, "Ящик-42"}));
  // Row 1 has no MessageId: no Trace (its Note... is last, as on every row).
  EXPECT_EQ(Labels(window_.ContextMenu(1, kColumnThread)).size(), 4u);
}

TEST_F(CellMenuTest, OtherColumnsTheKeyboardAndEmptyCellsOfferTheRowsValues) {
  const std::vector<std::string> everything{"Flag Records with This &Thread Id",
                                            "Flag Records with This &Object Id",
                                            "Flag Records with This &Event Id",
                                            "Flag Records with This &IP Address",
                                            "Flag Records with This &MessageId",
                                            "--T&race This Message",
                                            "--&Note..."};
  EXPECT_EQ(Labels(window_.ContextMenu(0, kColumnTime)), everything);
  EXPECT_EQ(Labels(window_.ContextMenu(0, kColumnDescription)), everything);
  // No IP Address and no MessageId: neither is offered, on their own empty cells either.
  const std::vector<std::string> numbersOnly{"Flag Records with This &Thread Id",
                                             "Flag Records with This &Object Id",
                                             "Flag Records with This &Event Id", "--&Note..."};
  EXPECT_EQ(Labels(window_.ContextMenu(1, kColumnIp)), numbersOnly);
  EXPECT_EQ(Labels(window_.ContextMenu(1, kColumnMessageId)), numbersOnly);

  // The keyboard's menu belongs to the focused row.
  window_.Session().Selection().SelectOnly(1);
  EXPECT_EQ(Labels(window_.ContextMenuForFocus()), numbersOnly);
  EXPECT_EQ(window_.ContextMenuRow(), 1u);
}

TEST_F(CellMenuTest, NoRowNoLogOrABusyWindowGivesNoMenu) {
  EXPECT_TRUE(window_.ContextMenu(-1, kColumnThread).Empty());
  EXPECT_TRUE(window_.ContextMenu(6, kColumnThread).Empty());
  EXPECT_TRUE(window_.ContextMenuForFocus().Empty());  // nothing focused yet
  EXPECT_FALSE(window_.ContextMenuRow());
  WindowSession nothingOpen;
  EXPECT_TRUE(nothingOpen.ContextMenu(0, kColumnThread).Empty());
  EXPECT_TRUE(nothingOpen.ContextMenuChosen(0, {}).result == std::nullopt);
}

TEST_F(CellMenuTest, EachItemIsTheStepTheButtonsMakeWithItsWordsAndUndo) {
  // Flag by the IP Address cell: a prefix, as typing it is, so 10.1.2.30 comes too.
  window_.ContextMenu(0, kColumnIp);
  const WindowUpdate flagged = window_.ContextMenuChosen(0, {});
  EXPECT_EQ(Untimed(flagged), "4 records matched IP Address '10.1.2.3'");
  EXPECT_TRUE(flagged.marksChanged);
  EXPECT_EQ(window_.Session().Flags().Indices(), (std::vector<uint32_t>{0, 2, 3, 4}));

  window_.ContextMenu(3, kColumnThread);
  EXPECT_EQ(Untimed(window_.ContextMenuChosen(1, {})), "1 record unflagged by Thread Id '9'");
  window_.ContextMenu(2, kColumnMessageId);
  EXPECT_EQ(Untimed(window_.ContextMenuChosen(2, {})),
            "2 flagged records kept by MessageId 'Ящик-42', 1 unflagged");
  EXPECT_EQ(window_.Session().Flags().Indices(), (std::vector<uint32_t>{0, 2}));

  const int ip = static_cast<int>(SearchField::kIpAddress);
  const int thread = static_cast<int>(SearchField::kThreadId);
  const int message = static_cast<int>(SearchField::kMessageId);
  EXPECT_EQ(window_.Session().Steps(),
            (std::vector<FlagStep>{{FlagOperation::kFlag, ip, "10.1.2.3"},
                                   {FlagOperation::kUnflag, thread, "9"},
                                   {FlagOperation::kKeep, message, "Ящик-42"}}));
  EXPECT_EQ(window_.Undo().result, "Undone: Keep MessageId 'Ящик-42'; 3 records flagged");

  // The same as typing it: a second window with the buttons ends with the same flags.
  WindowSession typed;
  ASSERT_FALSE(typed.Open(log_.path()).refused);
  EXPECT_EQ(Untimed(typed.Flag(ip, "10.1.2.3", {})), Untimed(flagged));
  [[maybe_unused]] const WindowUpdate ignored = typed.Unflag(thread, "9", {});
  EXPECT_EQ(typed.Session().Flags().Indices(), window_.Session().Flags().Indices());
}

TEST_F(CellMenuTest, AnItemIsChosenOnceAndANoticeOrAStaleIndexRunsNothing) {
  window_.ContextMenu(0, kColumnThread);
  EXPECT_FALSE(window_.ContextMenuChosen(7, {}).result);
  EXPECT_FALSE(window_.ContextMenuChosen(0, {}).result);  // the menu is gone with the choice
  EXPECT_TRUE(window_.Session().Steps().empty());
}

TEST_F(CellMenuTest, TraceIsOneUndoableStepWithItsOwnWords) {
  window_.ContextMenu(0, kColumnDescription);
  const WindowUpdate traced = window_.ContextMenuChosen(5, {});
  // Rows 0 and 2 carry the message; thread 7 goes on to its close (4) and not to its new
  // connection (5); thread 9's record 3 is another conversation.
  EXPECT_EQ(Untimed(traced), "3 records flagged by tracing message 'Ящик-42'");
  EXPECT_EQ(window_.Session().Flags().Indices(), (std::vector<uint32_t>{0, 2, 4}));
  EXPECT_EQ(window_.Undo().result, "Undone: Trace Message 'Ящик-42'; 0 records flagged");
  EXPECT_TRUE(window_.Session().Flags().Empty());
}

}  // namespace
}  // namespace pelmora
