// Notes on records: one per record, kept in record order, and carried by CSV and JSON Lines only
// when there is one, so that an export of a log without notes stays exactly as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logmodel/export_line_writer.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/record_export.h"
#include "logmodel/record_index_source.h"
#include "logmodel/record_notes.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

// Collects the record of each note in the order All() yields them, so a test can compare that
// order with a plain vector.
std::vector<uint32_t> RecordsOf(const RecordNotes& notes) {
  std::vector<uint32_t> records;
  for (const FlagNote& note : notes.All()) {
    records.push_back(note.record);
  }
  return records;
}

// The notes go in as 7, 2, 9 and come out as 2, 7, 9, so All() is ordered by record and not by
// insertion.
TEST(RecordNotes, SetReplacesAndAnEmptyTextRemovesKeepingRecordOrder) {
  RecordNotes notes;
  notes.Set(7, "İstanbul şubesi");
  notes.Set(2, "πρώτη αναπήδηση");
  notes.Set(9, "Проверить");
  EXPECT_EQ(RecordsOf(notes), (std::vector<uint32_t>{2, 7, 9}));
  // Setting a record that already has a note replaces its text, so Count() stays at 3.
  notes.Set(7, "ещё раз");
  ASSERT_NE(notes.Find(7), nullptr);
  EXPECT_EQ(*notes.Find(7), "ещё раз");
  EXPECT_EQ(notes.Count(), 3u);
  notes.Set(2, "");
  notes.Set(4, "");  // no note there: nothing happens
  EXPECT_EQ(notes.Find(2), nullptr);
  EXPECT_EQ(RecordsOf(notes), (std::vector<uint32_t>{7, 9}));
}

TEST(RecordNotes, DropFromCutsAtTheRecordAndFromAFileTheLastOfARecordWins) {
  // Built from a list: the later of the two texts for record 3 wins, an empty text (record 5)
  // makes no note, and the result is sorted as 3, 9, 12.
  RecordNotes notes({{9, "c"}, {3, "a"}, {5, ""}, {3, "b"}, {12, "d"}});
  EXPECT_EQ(RecordsOf(notes), (std::vector<uint32_t>{3, 9, 12}));
  EXPECT_EQ(*notes.Find(3), "b");
  notes.DropFrom(9);  // record 9 itself is gone
  EXPECT_EQ(RecordsOf(notes), (std::vector<uint32_t>{3}));
  // A cut past the last note removes nothing; a cut at 0 removes every note.
  notes.DropFrom(100);
  EXPECT_EQ(notes.Count(), 1u);
  notes.DropFrom(0);
  EXPECT_TRUE(notes.Empty());
}

// Loads a three-record log whose descriptions are "first", "second" and "third", at record numbers
// 0, 1 and 2, so a note set on record 1 belongs to "second".
class NotesExportTest : public testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords({MakeRecord(10, 1, 2, 3, "10.0.0.1", "m1", "first"),
                        MakeRecord(11, 1, 2, 4, "10.0.0.2", "m2", "second"),
                        MakeRecord(12, 1, 2, 5, "10.0.0.3", "m3", "third")});
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  }

  // Exports every record into one string through a sink that appends each block and returns true.
  // The third-to-last argument is empty, and `notes` may be null. Every export here must end as
  // kDone.
  std::string Export(ExportFormat format, const RecordNotes* notes) {
    AllRecordsSource all(log_.RecordCount());
    std::string out;
    const ExportResult result = ExportRecords(
        log_, all, format,
        [&out](std::string_view block) {
          out.append(block);
          return true;
        },
        {}, notes);
    EXPECT_EQ(result.outcome, ExportOutcome::kDone);
    return out;
  }

  // Members are built in declaration order, so UTC is in force before the file is written and
  // loaded, and it stays in force until the fixture is destroyed.
  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_{"σημειώσεις.pmlog"};
  OpenLog log_;
};

TEST_F(NotesExportTest, WithoutANoteTheOutputIsByteForByteAsWithoutNotes) {
  const RecordNotes none;
  for (const ExportFormat format : {ExportFormat::kCsv, ExportFormat::kCsvSpreadsheet,
                                    ExportFormat::kJsonLines, ExportFormat::kCopyText}) {
    // For each format, an empty RecordNotes must give the same bytes as no notes at all. The
    // format's name labels a failure.
    EXPECT_EQ(Export(format, &none), Export(format, nullptr)) << ExportFormatName(format);
  }
  EXPECT_EQ(Export(ExportFormat::kCsv, nullptr).find("Note"), std::string::npos);
}

TEST_F(NotesExportTest, CsvAndJsonLinesCarryTheNoteOfEachRecordEscaped) {
  RecordNotes notes;
  notes.Set(1, "πρώτη \"αναπήδηση\"\nline\ttab");
  // The text starts like a formula. Plain CSV keeps it as it is; the spreadsheet CSV checked below
  // puts an apostrophe in front of it.
  notes.Set(2, "=1+1");
  const std::string csv = Export(ExportFormat::kCsv, &notes);
  // The header is the text up to the first CRLF, with Note appended after Description.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description,Note");
  // A record without a note has an empty field; quotes are doubled, the line break stays inside.
  EXPECT_NE(csv.find("\"first\",\"\"\r\n"), std::string::npos) << csv;
  // Record 1's note, with its quotes doubled and its raw newline and tab kept inside the quoted
  // field.
  EXPECT_NE(csv.find("\"second\",\"πρώτη \"\"αναπήδηση\"\"\nline\ttab\"\r\n"), std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\"third\",\"=1+1\"\r\n"), std::string::npos) << csv;
  // For spreadsheets a note is guarded like any text field.
  EXPECT_NE(Export(ExportFormat::kCsvSpreadsheet, &notes).find("\"third\",\"'=1+1\"\r\n"),
            std::string::npos);

  const std::string json = Export(ExportFormat::kJsonLines, &notes);
  // A record without a note gets JSON null, not an empty string.
  EXPECT_NE(json.find("\"description\":\"first\",\"note\":null}\n"), std::string::npos) << json;
  // In JSON the quote, newline and tab become \", \n and \t.
  EXPECT_NE(json.find("\"note\":\"πρώτη \\\"αναπήδηση\\\"\\nline\\ttab\"}\n"), std::string::npos)
      << json;
  // The Copy text has seven columns and no note.
  EXPECT_EQ(Export(ExportFormat::kCopyText, &notes), Export(ExportFormat::kCopyText, nullptr));
}

// The header is built straight through ExportLineWriter, with the notes set first and then a log
// column.
TEST(NotesExportLog, TheNoteColumnStandsBeforeTheLogColumnOfSeveralLogs) {
  RecordNotes notes;
  notes.Set(0, "x");
  ExportLineWriter writer(ExportFormat::kCsv, 0);
  writer.SetNotes(&notes);
  writer.SetLogColumn("a.pmlog");
  std::string header;
  writer.AppendHeader(header);
  EXPECT_EQ(header,
            "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description,Note,Log\r\n");
}

}  // namespace
}  // namespace pelmora
