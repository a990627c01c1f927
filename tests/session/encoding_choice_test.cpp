/*
 * Checks the encoding menu of a window session against a log whose bytes are in a Windows code
 * page. A chosen encoding decodes the cells, the double-click search text and the copied text.
 * Unicode search text is matched against the code-page bytes without regard to case, and that
 * holds for records appended later too. The choice is remembered per path until Auto forgets it. A
 * UTF-8 log is detected by Auto, invalid bytes show as replacement characters, and the menu's
 * command numbers map back to encoding names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/encoding_menu.h"
#include "session/list_columns.h"
#include "session/window_session.h"
#include "settings/log_encoding_memory.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// Search fields and list columns are separate enums, so the description has one index for
// searching and another for cells.
constexpr int kDescriptionField = static_cast<int>(SearchField::kDescription);
constexpr int kDescriptionColumn = static_cast<int>(ListColumn::kDescription);
constexpr int kMessageIdColumn = static_cast<int>(ListColumn::kMessageId);

// "Grüße über alles" and "Ölpreis" as a server with code page 1252 writes them.
const std::string kGreeting1252 =
    "Gr\xFC\xDF"
    "e \xFC"
    "ber alles";
const std::string kOil1252 = "\xD6lpreis";

// Index 2's description spells "UEBER" in plain ASCII, so the searches below must not flag it;
// indices 0 and 3 hold the code-page text.
std::vector<LogRecord> Records1252() {
  return {MakeRecord(1, 1, 1, 1, "", "m1", kGreeting1252),
          MakeRecord(2, 1, 1, 1, "", "m2", "plain"),
          MakeRecord(3, 1, 1, 1, "", kOil1252, "UEBER nothing"),
          MakeRecord(4, 1, 1, 1, "", "m4",
                     "\xDC"
                     "BERALL")};
}

int CommandOf(std::string_view name) {
  return EncodingCommandOf(name);
}

class EncodingChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    log_.WriteRecords(Records1252());
    ASSERT_FALSE(window_.Open(log_.path()).refused);
    ASSERT_EQ(window_.Session().RowCount(), 4u);
  }
  // A remembered choice outlives the window, so it is cleared here so that each test opens the
  // same file in Auto.
  void TearDown() override { (void)RememberEncoding(window_.Session().Path(), ""); }

  std::string Cell(uint32_t row, int column) const {
    return window_.Session().Rows().CellText(row, column);
  }

  // The non-ASCII file name makes the path pass through opening and through the per-path memory
  // with characters beyond ASCII.
  TempLogFile log_{"Günlük 1252.pmlog"};
  WindowSession window_;
};

TEST_F(EncodingChoiceTest, AChosenCodePageDecodesCellsCopyAndDoubleClick) {
  const WindowUpdate chosen = window_.ChooseEncoding(CommandOf("windows-1252"));
  // Changing the encoding leaves the row count as it is, so the rows only need a repaint.
  EXPECT_EQ(chosen.rows, RowsChange::kRepaint);
  EXPECT_EQ(chosen.encodingChecked, std::optional<int>(CommandOf("windows-1252")));
  EXPECT_EQ(window_.Session().ChosenEncoding(), "windows-1252");

  EXPECT_EQ(Cell(0, kDescriptionColumn), "Grüße über alles");
  EXPECT_EQ(Cell(2, kMessageIdColumn), "Ölpreis");

  // The double-click hands over the decoded text, not the raw bytes, for the search controls.
  const WindowUpdate clicked = window_.CellDoubleClicked(2, kMessageIdColumn);
  ASSERT_TRUE(clicked.searchControls.has_value());
  EXPECT_EQ(clicked.searchControls->text, "Ölpreis");

  ASSERT_FALSE(window_.SelectAll().refused);
  const WindowUpdate copied = window_.Copy(1 << 20, {});
  ASSERT_TRUE(copied.clipboardText.has_value());
  EXPECT_NE(copied.clipboardText->find("Grüße über alles"), std::string::npos);
  // "ÜBERALL" comes from index 3, so the copied text is decoded as well.
  EXPECT_NE(copied.clipboardText->find("ÜBERALL"), std::string::npos);
}

TEST_F(EncodingChoiceTest, SearchTextTypedInUnicodeFindsTheCodePageBytesWithoutCase) {
  ASSERT_FALSE(window_.ChooseEncoding(CommandOf("windows-1252")).refused);
  ASSERT_FALSE(window_.Flag(kDescriptionField, "ÜBER", {}).refused);
  // "ÜBER" matches "über" at index 0 and "ÜBERALL" at index 3, regardless of case, but not the
  // ASCII "UEBER" at index 2.
  EXPECT_EQ(window_.Session().Flags().Indices(), (std::vector<uint32_t>{0, 3}));

  // A letter the code page lacks is in no record: nothing, not everything, is found.
  window_.ClearFlags();
  // The search text cannot be put into the code page, and that yields no flags rather than a
  // pattern that matches every record.
  ASSERT_FALSE(window_.Flag(kDescriptionField, "Встреча", {}).refused);
  EXPECT_TRUE(window_.Session().Flags().Empty());

  // The cell a double-click hands over finds its record again.
  window_.ClearFlags();
  const WindowUpdate clicked = window_.CellDoubleClicked(0, kDescriptionColumn);
  ASSERT_TRUE(clicked.searchControls.has_value());
  ASSERT_FALSE(window_.Flag(kDescriptionField, clicked.searchControls->text, {}).refused);
  EXPECT_EQ(window_.Session().Flags().Indices(), (std::vector<uint32_t>{0}));
}

TEST_F(EncodingChoiceTest, RecordsAppendedLaterAreTestedInTheChosenEncoding) {
  ASSERT_FALSE(window_.ChooseEncoding(CommandOf("windows-1252")).refused);
  // Before the append, indices 0 and 3 are flagged.
  ASSERT_FALSE(window_.Flag(kDescriptionField, "über", {}).refused);
  ASSERT_EQ(window_.Session().Flags().Count(), 2u);

  log_.AppendRecords({MakeRecord(5, 1, 1, 1, "", "m5",
                                 "\xFC"
                                 "ber"),
                      MakeRecord(6)});
  (void)window_.LiveLook();
  EXPECT_EQ(window_.Session().RowCount(), 6u);
  // The appended record at index 4 is flagged, because the new record is decoded in the chosen
  // encoding; the bare record at index 5 is not.
  EXPECT_EQ(window_.Session().Flags().Indices(), (std::vector<uint32_t>{0, 3, 4}));
}

TEST_F(EncodingChoiceTest, TheChoiceIsKeptForThePathAndAutoForgetsIt) {
  // Two choices in a row: only the last one is remembered for the path.
  ASSERT_FALSE(window_.ChooseEncoding(CommandOf("iso-8859-7")).refused);
  ASSERT_FALSE(window_.ChooseEncoding(CommandOf("windows-1252")).refused);
  {
    WindowSession later;
    const WindowUpdate opened = later.Open(log_.path());
    EXPECT_EQ(opened.encodingChecked, std::optional<int>(CommandOf("windows-1252")));
    EXPECT_EQ(later.Session().Rows().CellText(0, kDescriptionColumn), "Grüße über alles");
  }
  // F5 opens the same path again, in the same encoding.
  ASSERT_FALSE(window_.Reload(0, {}).refused);
  EXPECT_EQ(Cell(0, kDescriptionColumn), "Grüße über alles");

  const WindowUpdate automatic = window_.ChooseEncoding(command::kEncodingAuto);
  EXPECT_EQ(automatic.encodingChecked, std::optional<int>(command::kEncodingAuto));
  ASSERT_TRUE(automatic.automaticEncodingLabel.has_value());
  // rfind with position 0 tests only for the prefix; the text in parentheses is left unchecked.
  EXPECT_EQ(automatic.automaticEncodingLabel->rfind("&Auto (", 0), 0u);
  // Choosing Auto clears the path's remembered encoding, so a later window opens the file in Auto.
  EXPECT_EQ(RememberedEncoding(window_.Session().Path()), "");
  WindowSession later;
  EXPECT_EQ(later.Open(log_.path()).encodingChecked, std::optional<int>(command::kEncodingAuto));
}

TEST(EncodingChoice, AutoReadsAUtf8LogAsUtf8) {
  TempLogFile log("utf8.pmlog");
  log.WriteRecords({MakeRecord(1, 1, 1, 1, "", "Встреча", "Grüße ΕΠΕ"), MakeRecord(2)});
  WindowSession window;
  const WindowUpdate opened = window.Open(log.path());
  EXPECT_EQ(opened.encodingChecked, std::optional<int>(command::kEncodingAuto));
  const RecordRows& rows = window.Session().Rows();
  EXPECT_EQ(rows.CellText(0, kDescriptionColumn), "Grüße ΕΠΕ");
  EXPECT_EQ(rows.CellText(0, kMessageIdColumn), "Встреча");
  // Case folding does not expand ß to "ss", so this finds nothing; the lower-case Greek in the
  // next search does match the capitals.
  ASSERT_FALSE(window.Flag(kDescriptionField, "GRÜSSE", {}).refused);  // ß is not "ss"
  EXPECT_TRUE(window.Session().Flags().Empty());
  ASSERT_FALSE(window.Flag(kDescriptionField, "grüße επε", {}).refused);
  EXPECT_EQ(window.Session().Flags().Count(), 1u);
}

TEST(EncodingChoice, InvalidBytesOfAUtf8LogShowAsReplacementCharacters) {
  TempLogFile log("stray.pmlog");
  log.WriteRecords({MakeRecord(1, 1, 1, 1, "", "m", "stray \xFF byte, cut \xD0")});
  WindowSession window;
  ASSERT_FALSE(window.Open(log.path()).refused);
  // UTF-8 is chosen explicitly here; the stray byte and the cut-off sequence each become one
  // U+FFFD in the cell.
  ASSERT_FALSE(window.ChooseEncoding(EncodingCommandOf("utf-8")).refused);
  EXPECT_EQ(window.Session().Rows().CellText(0, kDescriptionColumn),
            "stray \uFFFD byte, cut \uFFFD");
  // Searched as themselves: the stray byte in the search text finds its record.
  ASSERT_FALSE(window.Flag(kDescriptionField, "\xFF", {}).refused);
  EXPECT_EQ(window.Session().Flags().Count(), 1u);
}

TEST(EncodingChoice, WithNoLogOpenAChoiceSaysSoAndAStrangeNumberIsIgnored) {
  WindowSession window;
  const WindowUpdate refused = window.ChooseEncoding(CommandOf("koi8-r"));
  ASSERT_TRUE(refused.result.has_value());
  EXPECT_NE(refused.result->find("No log is open"), std::string::npos);
  EXPECT_EQ(refused.encodingChecked, std::optional<int>(command::kEncodingAuto));
  // A number outside the encoding commands gives neither a message nor a change to the checked
  // item.
  const WindowUpdate ignored = window.ChooseEncoding(command::kEncodingAuto - 1);
  EXPECT_FALSE(ignored.result.has_value());
  EXPECT_FALSE(ignored.encodingChecked.has_value());
}

TEST(EncodingMenu, ListsAutoThenEveryChoiceWithCommandsThatMapBack) {
  const std::vector<EncodingMenuItem> items = EncodingMenuItems();
  // The menu holds one item for Auto plus one for each entry of EncodingChoices.
  ASSERT_EQ(items.size(), EncodingChoices().size() + 1);
  EXPECT_EQ(items.front().id, command::kEncodingAuto);
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::optional<std::string> name = EncodingNameOfCommand(items[i].id);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(EncodingCommandOf(*name), items[i].id);
    EXPECT_TRUE(TextEncoding::Named(*name).has_value()) << *name;
  }
  // Auto maps to an empty name, an id past the last item maps to nothing, and an unknown name
  // falls back to Auto.
  EXPECT_EQ(EncodingNameOfCommand(command::kEncodingAuto), std::optional<std::string>(""));
  EXPECT_FALSE(EncodingNameOfCommand(items.back().id + 1).has_value());
  EXPECT_EQ(EncodingCommandOf("no-such-set"), command::kEncodingAuto);
}

}  // namespace
}  // namespace pelmora
