// Notes on records: Edit > Note... puts a person's words on the focused record; the list marks the
// row and shows the note as its tooltip; notes are kept with the log's flags, saved in flag files
// and left alone by Clear Flags, Undo and Reload, but go with records a cut takes away. Numbers
// carry the locale's digit grouping, as the rest of the status bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/utf8_path.h"
#include "session/kept_flags.h"
#include "session/list_columns.h"
#include "session/number_text.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// Flag takes its search field as an int, so the enumerator is converted once here.
constexpr int kEventId = static_cast<int>(SearchField::kEventId);
// A note of several words in multi-byte UTF-8, so each check compares non-ASCII text byte for
// byte.
constexpr std::string_view kGreek = "πρώτη αναπήδηση από τον κόμβο";

// Record i gets event 101 when i is odd and 100 when even, so flagging "101" marks the 650 odd
// records of 1300 and "100" the 650 even ones; both views then map rows to records by a simple
// rule.
std::vector<LogRecord> Records(uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(MakeRecord(i, 1, 2, static_cast<int32_t>(100 + i % 2), "10.0.0.1",
                                 i % 2 == 0 ? "msg" : "", "Ωμέγα"));
  }
  return records;
}

// Reads in binary mode so flag files and exports are compared byte for byte, with the UTF-8 path
// converted for the platform's file API.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Each test starts with one log of 1300 records (0 to 1299), open with no flags and no notes.
class NotesTest : public testing::Test {
 protected:
  void SetUp() override {
    log_.WriteRecords(Records(1300));
    ASSERT_FALSE(window_.Open(log_.path()).refused);
  }

  // Edit > Note... on `row` answered with `text`, as a front end does it.
  WindowUpdate NoteOnRow(uint32_t row, std::string_view text) {
    // AskNote takes the focused record, so the row is selected and focused before asking.
    window_.Session().Selection().SelectAndFocus(row);
    const WindowUpdate asked = window_.AskNote();
    EXPECT_TRUE(asked.notePrompt.has_value()) << asked.message.value_or("");
    // Without a prompt the update is handed back unchanged, so the caller's check on its result
    // fails and the gtest output shows the message.
    if (!asked.notePrompt) {
      return asked;
    }
    // The note goes to the record the prompt names, not to the row number the caller passed.
    return window_.SetNote(asked.notePrompt->record, text);
  }

  // Null when the row in the current view has no note; the row is a view position, not a record
  // number.
  const std::string* NoteOf(uint32_t row) const { return window_.Session().Rows().RowNote(row); }
  // Writes files beside the log in its temporary directory, going through path conversion so names
  // with spaces or non-ASCII letters work.
  std::string FlagsPath(const std::string& name) const {
    return Utf8FromPath(PathFromUtf8(log_.directory()) / PathFromUtf8(name));
  }

  TempLogFile log_{"σημειώσεις.pmlog"};
  WindowSession window_;
};

TEST_F(NotesTest, ANoteIsAddedChangedAndRemovedWithTheStatusSayingWhich) {
  window_.Session().Selection().SelectAndFocus(1234);
  const WindowUpdate asked = window_.AskNote();
  ASSERT_TRUE(asked.notePrompt);
  EXPECT_EQ(asked.notePrompt->record, 1234u);
  EXPECT_EQ(asked.notePrompt->title, "Note on Record " + GroupedNumber(1234));
  EXPECT_EQ(asked.notePrompt->text, "");

  // The update asks for a repaint so the list redraws the row with its note mark.
  const WindowUpdate added = window_.SetNote(1234, kGreek);
  EXPECT_EQ(added.result, "Note added to record " + GroupedNumber(1234) + ".");
  EXPECT_EQ(added.rows, RowsChange::kRepaint);
  ASSERT_NE(NoteOf(1234), nullptr);
  EXPECT_EQ(*NoteOf(1234), kGreek);
  // The neighbouring record stays without a note.
  EXPECT_EQ(NoteOf(1233), nullptr);
  // The prompt opens on the note there now.
  EXPECT_EQ(window_.AskNote().notePrompt->text, kGreek);

  EXPECT_EQ(NoteOnRow(1234, "İğdır şubesi, ещё раз").result,
            "Note changed on record " + GroupedNumber(1234) + ".");
  EXPECT_EQ(*NoteOf(1234), "İğdır şubesi, ещё раз");
  // The same text again, or nothing on a record without a note, changes and says nothing.
  EXPECT_FALSE(NoteOnRow(1234, "İğdır şubesi, ещё раз").result);
  EXPECT_FALSE(NoteOnRow(5, "").result);

  // Empty text removes the note, and with it the last entry in the note store.
  EXPECT_EQ(NoteOnRow(1234, "").result, "Note removed from record " + GroupedNumber(1234) + ".");
  EXPECT_EQ(NoteOf(1234), nullptr);
  EXPECT_TRUE(window_.Session().Notes().Empty());
}

TEST_F(NotesTest, WithoutAFocusedRecordOrWithBadTextTheWindowSaysWhy) {
  // After Reset no row has focus, so Edit > Note... has no record to ask about.
  window_.Session().Selection().Reset();
  const WindowUpdate none = window_.AskNote();
  EXPECT_FALSE(none.notePrompt);
  EXPECT_EQ(none.message, "Select the record to put a note on first.");

  // Records run from 0 to 1299, so 1300 is one past the end.
  EXPECT_EQ(window_.SetNote(1300, "x").message,
            "Record " + GroupedNumber(1300) + " is no longer in the log.");
  // One byte over the limit is refused; the message gives the limit as 4096.
  EXPECT_EQ(window_.SetNote(3, std::string(kMostNoteBytes + 1, 'a')).message,
            "A note holds at most " + GroupedNumber(4096) + " bytes of UTF-8 text.");
  // The bytes 0xFF and 0xFE never occur in UTF-8, so this text fails validation.
  EXPECT_EQ(window_.SetNote(3, "\xFF\xFE").message, "A note must be UTF-8 text.");
  // None of the refused notes was stored, even partly.
  EXPECT_TRUE(window_.Session().Notes().Empty());
  // The longest note allowed is taken.
  EXPECT_TRUE(window_.SetNote(3, std::string(kMostNoteBytes, 'a')).result);

  // A window with no log open refuses before it looks for a focused record.
  WindowSession empty;
  EXPECT_EQ(empty.AskNote().message, "Open a log first.");
}

TEST_F(NotesTest, TheNoteFollowsItsRecordInTheFlaggedAndUnflaggedViews) {
  ASSERT_TRUE(window_.SetNote(7, kGreek).result);
  ASSERT_FALSE(window_.Flag(kEventId, "101", {}).refused);  // the odd records
  ASSERT_FALSE(window_.SetFlaggedOnly(true).refused);
  EXPECT_EQ(*NoteOf(3), kGreek);  // record 7 is the fourth flagged one
  EXPECT_EQ(NoteOf(7), nullptr);
  // From the flagged view, the prompt is for the row's record.
  const WindowUpdate asked = window_.AskNoteForRow(3);
  ASSERT_TRUE(asked.notePrompt);
  EXPECT_EQ(asked.notePrompt->record, 7u);
  ASSERT_FALSE(window_.SetUnflaggedOnly(true).refused);
  // In the unflagged view row r is record 2r, so row 3 shows record 6, which has no note.
  EXPECT_EQ(NoteOf(3), nullptr);  // record 6
}

// Undo is applied twice, once for Clear Flags and once for the flag step; neither level holds
// notes.
TEST_F(NotesTest, ClearFlagsAndUndoLeaveTheNotesAlone) {
  ASSERT_TRUE(window_.SetNote(2, kGreek).result);
  ASSERT_FALSE(window_.Flag(kEventId, "100", {}).refused);
  ASSERT_FALSE(window_.ClearFlags().refused);
  EXPECT_EQ(*NoteOf(2), kGreek);
  ASSERT_FALSE(window_.Undo().refused);
  ASSERT_FALSE(window_.Undo().refused);
  EXPECT_EQ(*NoteOf(2), kGreek);
  EXPECT_TRUE(window_.Session().Flags().Empty());
}

// Notes are kept in the same kept-flags file as flags, keyed by the log's path.
TEST_F(NotesTest, NotesAreKeptWithTheLogAndComeBackWhenItOpensAgainWithoutFlags) {
  ASSERT_TRUE(window_.SetNote(0, "ένα").result);
  ASSERT_TRUE(window_.SetNote(1299, "Последняя запись").result);
  // No flag, no step: the notes alone keep the file.
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(KeptFlagsPath(window_.Session().Path()))));

  // Opening another log swaps that log's notes out; it starts with none.
  TempLogFile other{"άλλο.pmlog"};
  other.WriteRecords(Records(3));
  ASSERT_FALSE(window_.Open(other.path()).refused);
  EXPECT_TRUE(window_.Session().Notes().Empty());

  const WindowUpdate back = window_.Open(log_.path());
  EXPECT_EQ(back.result, "2 notes restored.");
  EXPECT_EQ(*NoteOf(0), "ένα");
  EXPECT_EQ(*NoteOf(1299), "Последняя запись");
  EXPECT_TRUE(window_.Session().History().Empty());  // no Undo level for notes

  // With flags too the notice says both; the last note removed and no flags: nothing is kept.
  ASSERT_FALSE(window_.Flag(kEventId, "100", {}).refused);
  ASSERT_FALSE(window_.Open(other.path()).refused);
  // Flagging event 100 marks the 650 even records; the restore notice counts flags and notes
  // together.
  EXPECT_EQ(window_.Open(log_.path()).result,
            "Flags restored: 650 records flagged by 1 search, 2 notes. Ctrl+Z drops them.");
  // With flags cleared and both notes removed, nothing is left to keep, so the file is deleted.
  ASSERT_FALSE(window_.ClearFlags().refused);
  ASSERT_TRUE(window_.SetNote(0, "").result);
  ASSERT_TRUE(window_.SetNote(1299, "").result);
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(KeptFlagsPath(window_.Session().Path()))));
}

TEST_F(NotesTest, AFlagFileCarriesTheNotesAndWithoutNotesIsWrittenAsBefore) {
  ASSERT_FALSE(window_.Flag(kEventId, "101", {}).refused);
  const std::string before = FlagsPath("before.pmflags");
  ASSERT_TRUE(window_.SaveFlagsAs(before).result);

  // A newline, a tab, a percent sign and quotes must all survive inside one line of the flag file.
  const std::string note = "γραμμή ένα\nline\ttwo %41 \"quoted\"";
  ASSERT_TRUE(window_.SetNote(5, note).result);
  ASSERT_TRUE(window_.SetNote(8, "Ü").result);
  const std::string with = FlagsPath("with.pmflags");
  EXPECT_EQ(window_.SaveFlagsAs(with).result,
            "Flags saved to with.pmflags: 650 records flagged by 1 search, 2 notes.");
  const std::string text = ReadWhole(with);
  // One line per note, whatever the note holds.
  EXPECT_NE(text.find("\nnote 5 %CE%B3%CF%81"), std::string::npos) << text;
  // The raw tab never appears in the file, so the note's special bytes are written as escapes.
  EXPECT_EQ(text.find("line\ttwo"), std::string::npos);

  // Removing the notes leaves a file exactly as before there were any.
  ASSERT_TRUE(window_.SetNote(5, "").result);
  ASSERT_TRUE(window_.SetNote(8, "").result);
  const std::string after = FlagsPath("after.pmflags");
  ASSERT_TRUE(window_.SaveFlagsAs(after).result);
  // With no notes the file matches the earlier save byte for byte, so the note lines add nothing
  // when unused.
  EXPECT_EQ(ReadWhole(after), ReadWhole(before));

  // Opening the file puts its notes back; a note of the window on another record stays.
  ASSERT_TRUE(window_.SetNote(9, "mine").result);
  EXPECT_EQ(window_.OpenFlags(with).result,
            "Flags opened from with.pmflags: 650 records flagged by 1 search, 2 notes. Ctrl+Z "
            "drops them.");
  ASSERT_NE(NoteOf(5), nullptr);
  EXPECT_EQ(*NoteOf(5), note);
  EXPECT_EQ(*NoteOf(8), "Ü");
  EXPECT_EQ(*NoteOf(9), "mine");
  // Notes alone are saved too.
  ASSERT_FALSE(window_.ClearFlags().refused);
  EXPECT_TRUE(window_.SaveFlagsAs(FlagsPath("notes only.pmflags")).result);
}

TEST_F(NotesTest, ADamagedNoteLineIsRefusedNamingItsLine) {
  ASSERT_TRUE(window_.SetNote(5, "good").result);
  const std::string path = FlagsPath("damaged.pmflags");
  ASSERT_TRUE(window_.SaveFlagsAs(path).result);
  std::string text = ReadWhole(path);
  const std::size_t at = text.find("note 5 good\n");
  ASSERT_NE(at, std::string::npos) << text;
  // 12 is the length of "note 5 good\n"; "%ZZ" is a percent escape without hex digits.
  text.replace(at, 12, "note 5 %ZZ\n");
  std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::trunc) << text;
  // The window's own note is removed first, so the check after the refused open shows nothing was
  // loaded.
  ASSERT_TRUE(window_.SetNote(5, "").result);

  const WindowUpdate opened = window_.OpenFlags(path);
  ASSERT_TRUE(opened.message);
  // The 1-based line number is the count of newlines before the damaged line plus one.
  const auto line =
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  EXPECT_NE(opened.message->find("line " + std::to_string(line)), std::string::npos)
      << *opened.message;
  EXPECT_NE(opened.message->find("note"), std::string::npos) << *opened.message;
  // A refused file loads none of its notes.
  EXPECT_TRUE(window_.Session().Notes().Empty());
}

TEST_F(NotesTest, TheCellMenuOffersNoteForItsRow) {
  // Right-click on record 4's Description cell; the Note item comes last in the menu.
  const CellMenu& menu = window_.ContextMenu(4, static_cast<int>(ListColumn::kDescription));
  ASSERT_FALSE(menu.Empty());
  const std::size_t last = menu.Items().size() - 1;
  EXPECT_EQ(menu.Items()[last].label, "&Note...");
  EXPECT_TRUE(menu.IsNote(last));
  // Note is no search step, so the item carries none.
  EXPECT_FALSE(menu.StepOf(last));
  const WindowUpdate chosen = window_.ContextMenuChosen(last, {});
  ASSERT_TRUE(chosen.notePrompt);
  EXPECT_EQ(chosen.notePrompt->record, 4u);
  // Choosing Note opens the prompt for the clicked record and adds no search step.
  EXPECT_TRUE(window_.Session().Steps().empty());
}

TEST_F(NotesTest, AnExportCarriesTheNoteFieldOnlyWithNotes) {
  const std::string plain = FlagsPath("plain.csv");
  ASSERT_FALSE(window_.Export(ExportChoice::kAllRecords, ExportFormat::kCsv, plain, {}).message);
  // With no notes the CSV has no Note column.
  EXPECT_EQ(ReadWhole(plain).find("Note"), std::string::npos);
  ASSERT_TRUE(window_.SetNote(1, kGreek).result);
  const std::string noted = FlagsPath("noted.jsonl");
  ASSERT_FALSE(
      window_.Export(ExportChoice::kAllRecords, ExportFormat::kJsonLines, noted, {}).message);
  const std::string json = ReadWhole(noted);
  // Each JSON line ends with the note field: the text on record 1 and null on records without a
  // note.
  EXPECT_NE(json.find("\"note\":\"" + std::string(kGreek) + "\"}\n"), std::string::npos);
  EXPECT_NE(json.find("\"note\":null}\n"), std::string::npos);
}

// Notes are allowed only when a single log is open.
TEST(NotesSeveralLogs, TheCommandSaysNotesAreForOneLog) {
  TempLogFile a{"a.pmlog"};
  TempLogFile b{"b.pmlog"};
  a.WriteRecords(Records(3));
  b.WriteRecords({MakeRecord(500, 1, 2, 3, "", "", "later")});
  WindowSession window;
  ASSERT_FALSE(window.OpenLogs({a.path(), b.path()}).refused);
  ASSERT_TRUE(window.Session().SeveralLogs());
  window.Session().Selection().SelectAndFocus(0);
  EXPECT_EQ(window.AskNote().message, "Notes can be put on a record when one log is open.");
  EXPECT_EQ(window.SetNote(0, "x").message, "Notes can be put on a record when one log is open.");
  const CellMenu& menu = window.ContextMenu(0, static_cast<int>(ListColumn::kDescription));
  for (const CellMenuItem& item : menu.Items()) {
    // No item of the cell menu offers Note for a set of logs.
    EXPECT_FALSE(item.note) << item.label;
  }
}

}  // namespace
}  // namespace pelmora
