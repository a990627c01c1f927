/*
 * Tests record export: the names of the formats and their table, the exact bytes ExportLineWriter
 * writes for one record in each format, and whole exports that ExportRecordsToFile or
 * ExportRecords drive from a record source. The file tests load a temporary log through OpenLog,
 * then compare what was written with lines built by AppendExportLine from the mapped records and
 * the log's time base. They also check what stays on disk after a cancel, a failure or a refusal:
 * the old file is left as it was and no temporary file remains beside it.
 */
#include "logmodel/record_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logmodel/export_text.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

// Base time for records whose rendered times the tests spell out; adding i seconds gives 22:00:0i,
// which holds because the fixture pins the zone to UTC.
constexpr uint32_t kJuly3At2200 = 1720044000;  // 2024-07-03 22:00:00 UTC

// Renders one record, with no header, as the writer for `format` writes it; `index` is the record
// number that leads the line and `timeBase` is the base handed to the writer.
std::string Render(ExportFormat format, const LogRecord& record, uint32_t index = 0,
                   int64_t timeBase = 0) {
  ExportLineWriter writer(format, timeBase);
  std::string out;
  writer.AppendRecord(out, index, record);
  return out;
}

// Read in binary so that CR LF line ends are compared byte for byte as written.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Lists the entries of the folder, so a test can count what an export left behind, such as a stray
// temporary file.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Every expected date and time below assumes UTC.
class RecordExportTest : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
};

// Names are matched exactly, with no change of case, so "CSV" and "" find no format; every
// format's name leads back to that format.
TEST_F(RecordExportTest, FormatsAreNamed) {
  EXPECT_EQ(ExportFormatNamed("csv"), ExportFormat::kCsv);
  EXPECT_EQ(ExportFormatNamed("jsonl"), ExportFormat::kJsonLines);
  EXPECT_EQ(ExportFormatNamed("text"), ExportFormat::kCopyText);
  EXPECT_FALSE(ExportFormatNamed("CSV"));
  EXPECT_FALSE(ExportFormatNamed(""));
  for (const ExportFormat format :
       {ExportFormat::kCsv, ExportFormat::kJsonLines, ExportFormat::kCopyText}) {
    EXPECT_EQ(ExportFormatNamed(ExportFormatName(format)), format);
  }
  EXPECT_EQ(ExportFormatExtension(ExportFormat::kJsonLines), ".jsonl");
}

// The header and every line end in CR LF.
TEST_F(RecordExportTest, CsvQuotesTextAndDoublesQuotes) {
  ExportLineWriter writer(ExportFormat::kCsv, 0);
  std::string out;
  writer.AppendHeader(out);
  EXPECT_EQ(out, "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description\r\n");
  // Text fields are quoted and their quotes doubled; a CR LF inside a field stays inside the
  // quotes, while numbers are written bare.
  EXPECT_EQ(
      Render(ExportFormat::kCsv,
             MakeRecord(kJuly3At2200 + 5, 7, -1, 135, "10.0.0.1", "", "say \"hi\", then\r\nleave"),
             42),
      "42,\"2024-07-03T22:00:05\",\"22:00:05\",7,-1,135,\"10.0.0.1\",\"\","
      "\"say \"\"hi\"\", then\r\nleave\"\r\n");
  // The index is written unsigned (4294967294), and time 0 renders as the epoch.
  EXPECT_EQ(Render(ExportFormat::kCsv, MakeRecord(0, INT32_MIN, 0, 0), UINT32_MAX - 1),
            "4294967294,\"1970-01-01T00:00:00\",\"00:00:00\",-2147483648,0,0,\"\",\"\",\"\"\r\n");
}

// The table and the four lookup functions must agree entry by entry; the spreadsheet CSV shares
// the ".csv" extension with the exact CSV.
TEST_F(RecordExportTest, EveryFormatIsListedOnceWithItsName) {
  for (const ExportFormatEntry& entry : kExportFormats) {
    EXPECT_EQ(ExportFormatNamed(entry.name), entry.format);
    EXPECT_EQ(ExportFormatName(entry.format), entry.name);
    EXPECT_EQ(ExportFormatExtension(entry.format), entry.extension);
    EXPECT_EQ(ExportFormatLabel(entry.format), entry.label);
  }
  EXPECT_EQ(ExportFormatNamed("csv-spreadsheet"), ExportFormat::kCsvSpreadsheet);
  EXPECT_EQ(ExportFormatExtension(ExportFormat::kCsvSpreadsheet), ".csv");
}

// What a spreadsheet would run as a formula gets a ' in front in the spreadsheet CSV only; the
// exact CSV keeps every byte for programs that read it.
TEST_F(RecordExportTest, SpreadsheetCsvMakesFormulasInert) {
  // Each text field starts with a character a spreadsheet reads as the start of a formula: @, - or
  // =.
  const LogRecord formula =
      MakeRecord(kJuly3At2200, 1, 2, 3, "@SUM(A1)", "-2+3", "=HYPERLINK(\"http://x\",\"y\")");
  EXPECT_EQ(Render(ExportFormat::kCsvSpreadsheet, formula, 1),
            "1,\"2024-07-03T22:00:00\",\"22:00:00\",1,2,3,\"'@SUM(A1)\",\"'-2+3\","
            "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\r\n");
  EXPECT_EQ(Render(ExportFormat::kCsv, formula, 1),
            "1,\"2024-07-03T22:00:00\",\"22:00:00\",1,2,3,\"@SUM(A1)\",\"-2+3\","
            "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\r\n");
  // A leading +, and a tab or CR ahead of =, also get the ' in front.
  const LogRecord hidden = MakeRecord(kJuly3At2200, 1, 2, 3, "+1", "\t=1", "\r=cmd|' /C calc'!A0");
  EXPECT_EQ(Render(ExportFormat::kCsvSpreadsheet, hidden, 2),
            "2,\"2024-07-03T22:00:00\",\"22:00:00\",1,2,3,\"'+1\",\"'\t=1\","
            "\"'\r=cmd|' /C calc'!A0\"\r\n");
  // Inside a field, and for ordinary text, nothing changes.
  const LogRecord plain = MakeRecord(kJuly3At2200, 1, 2, 3, "10.0.0.1", "a=b", "x -y @z");
  // An = or @ later in a field is left alone, so both CSV forms give the same line.
  EXPECT_EQ(Render(ExportFormat::kCsvSpreadsheet, plain, 3), Render(ExportFormat::kCsv, plain, 3));
  std::string header;
  // The header is the same in both CSV forms.
  ExportLineWriter(ExportFormat::kCsvSpreadsheet, 0).AppendHeader(header);
  EXPECT_EQ(header, "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description\r\n");
}

// With time 5 below time base 6, DateTime comes out as an empty CSV field or a JSON null, and Time
// as --:--:--.
TEST_F(RecordExportTest, TimesTheConversionRejectsStayEmpty) {
  EXPECT_EQ(Render(ExportFormat::kCsv, MakeRecord(5), 0, 6),
            "0,\"\",\"--:--:--\",0,0,0,\"\",\"\",\"\"\r\n");
  EXPECT_EQ(Render(ExportFormat::kJsonLines, MakeRecord(5), 0, 6),
            "{\"record\":0,\"dateTime\":null,\"time\":\"--:--:--\",\"thread\":0,\"object\":0,"
            "\"event\":0,\"ip\":\"\",\"messageId\":\"\",\"description\":\"\"}\n");
}

TEST_F(RecordExportTest, JsonEscapesControlsQuotesAndBackslashes) {
  EXPECT_EQ(Render(ExportFormat::kJsonLines,
                   MakeRecord(3725, 1, 2, 3, "10.1.2.3", "id", "a\"b\\c\td\x01\x7F"), 9),
            "{\"record\":9,\"dateTime\":\"1970-01-01T01:02:05\",\"time\":\"01:02:05\",\"thread\":1,"
            "\"object\":2,\"event\":3,\"ip\":\"10.1.2.3\",\"messageId\":\"id\","
            "\"description\":\"a\\\"b\\\\c\\td\\u0001\\u007f\"}\n");
}

// The copy text format is the same line AppendExportLine builds, and its header is kExportHeader.
TEST_F(RecordExportTest, CopyTextIsTheClipboardText) {
  const LogRecord record = MakeRecord(59, 7, -1, 135, "10.0.0.1", "", "x, y");
  std::string copy;
  AppendExportLine(copy, record, 0);
  EXPECT_EQ(Render(ExportFormat::kCopyText, record), copy);
  ExportLineWriter writer(ExportFormat::kCopyText, 0);
  std::string header;
  writer.AppendHeader(header);
  EXPECT_EQ(header, kExportHeader);
}

// A log of `count` records, each with its index in Thread and Description.
class ExportFileTest : public RecordExportTest {
 protected:
  // Record i gets time kJuly3At2200 + i, thread i and description "record i", so any line written
  // can be traced back to its index.
  void Write(uint32_t count) {
    std::vector<LogRecord> records;
    for (uint32_t i = 0; i < count; ++i) {
      records.push_back(MakeRecord(kJuly3At2200 + i, static_cast<int32_t>(i), 0, 0, "", "",
                                   "record " + std::to_string(i)));
    }
    file_.WriteRecords(records);
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  }
  // The target sits in the log's own folder, so FilesIn counts the log and the export together.
  std::string Target() const { return file_.directory() + "/out.csv"; }

  TempLogFile file_;
  OpenLog log_;
};

// Enough records that the selection crosses export chunk borders.
TEST_F(ExportFileTest, WritesTheChosenRecordsAcrossChunksAndSkipsMissingOnes) {
  Write(10000);
  // Sparse at the start, a dense run across chunk borders, indices past the end.
  std::vector<std::pair<uint32_t, uint32_t>> ranges{
      {3, 3}, {4000, 4000}, {5000, 9999}, {10005, 10010}};
  // Ranges are inclusive: 1 + 1 + 5000 + 6 = 5008 indices, of which the last six lie past the
  // 10000 records.
  RecordRangesSource source(ranges);
  EXPECT_EQ(source.Size(), 2u + 5000u + 6u);
  // Progress must never go backwards and always reports the total as 5008, because skipped indices
  // still count as done.
  uint64_t lastReport = 0;
  const ExportResult result = ExportRecordsToFile(log_, source, ExportFormat::kCopyText, Target(),
                                                  [&](uint64_t done, uint64_t total) {
                                                    EXPECT_GE(done, lastReport);
                                                    EXPECT_EQ(total, 5008u);
                                                    lastReport = done;
                                                    return true;
                                                  });
  ASSERT_EQ(result.outcome, ExportOutcome::kDone) << result.error;
  // Only 5002 lines are written: the six missing indices are counted as done but produce no line.
  EXPECT_EQ(result.records, 5002u);
  EXPECT_EQ(lastReport, 5008u);

  // Expected output uses the same time base as the export, so it must match byte for byte.
  std::string expected(kExportHeader);
  for (uint32_t i : {3u, 4000u}) {
    AppendExportLine(expected, log_.Records()[i], log_.TimeBase());
  }
  for (uint32_t i = 5000; i < 10000; ++i) {
    AppendExportLine(expected, log_.Records()[i], log_.TimeBase());
  }
  EXPECT_EQ(ReadWhole(Target()), expected);
  // The byte count includes the header.
  EXPECT_EQ(result.bytes, expected.size());
}

// FlaggedList hands out the indices in ascending order.
TEST_F(ExportFileTest, FlaggedRecordsInOrder) {
  Write(50);
  FlaggedList flags;
  flags.Merge(std::vector<uint32_t>{1, 7, 49});
  FlaggedRecordsSource source(flags);
  const ExportResult result =
      ExportRecordsToFile(log_, source, ExportFormat::kJsonLines, Target(), {});
  ASSERT_EQ(result.outcome, ExportOutcome::kDone);
  const std::string written = ReadWhole(Target());
  // JSON Lines has no header line, so three flagged records give exactly three lines.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3);
  EXPECT_EQ(written.rfind("{\"record\":1,", 0), 0u);
  EXPECT_NE(written.find("\"description\":\"record 49\"}\n"), std::string::npos);
}

// The callback returns false on its fifth call, which cancels the export partway through the 20000
// records.
TEST_F(ExportFileTest, CancelLeavesNoFileAndKeepsAnOldOne) {
  Write(20000);
  std::ofstream(Target()) << "old content";
  AllRecordsSource source(log_.RecordCount());
  int reports = 0;
  const ExportResult result =
      ExportRecordsToFile(log_, source, ExportFormat::kCsv, Target(),
                          [&reports](uint64_t, uint64_t) { return ++reports < 5; });
  EXPECT_EQ(result.outcome, ExportOutcome::kCancelled);
  EXPECT_EQ(ReadWhole(Target()), "old content");
  const std::vector<std::string> names = FilesIn(file_.directory());
  EXPECT_EQ(names.size(), 2u);  // the log and the old file, no temporary left
}

// A target in a folder that does not exist fails, and the error names the target.
TEST_F(ExportFileTest, FailureNamesThePathAndLeavesNothing) {
  Write(5);
  AllRecordsSource source(log_.RecordCount());
  const std::string missing = file_.directory() + "/no such folder/out.csv";
  const ExportResult result = ExportRecordsToFile(log_, source, ExportFormat::kCsv, missing, {});
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  EXPECT_NE(result.error.find("out.csv"), std::string::npos) << result.error;

  AllRecordsSource again(log_.RecordCount());
  // A folder as the target fails too; afterwards only the log is in the folder.
  const ExportResult intoFolder =
      ExportRecordsToFile(log_, again, ExportFormat::kCsv, file_.directory(), {});
  EXPECT_EQ(intoFolder.outcome, ExportOutcome::kFailed);
  EXPECT_EQ(FilesIn(file_.directory()).size(), 1u);
}

// "." and ".." spellings that lead to the log are refused as the same file, with the spelling
// quoted in the error, and the log's bytes stay as they were.
TEST_F(ExportFileTest, TheLogItselfIsRefusedHoweverItIsSpelt) {
  Write(5);
  const std::string before = ReadWhole(file_.path());
  const std::filesystem::path log(file_.path());
  const std::filesystem::path folder = log.parent_path();
  for (const std::string& spelling :
       {file_.path(), (folder / "." / log.filename()).string(),
        (folder / ".." / folder.filename() / log.filename()).string()}) {
    SCOPED_TRACE(spelling);
    AllRecordsSource source(log_.RecordCount());
    const ExportResult result = ExportRecordsToFile(log_, source, ExportFormat::kCsv, spelling, {});
    EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
    EXPECT_EQ(result.refusal, ExportRefusal::kSameFileAsLog);
    EXPECT_EQ(result.error, spelling + ": this is the log being exported");
  }
  EXPECT_EQ(ReadWhole(file_.path()), before);
  EXPECT_EQ(FilesIn(file_.directory()).size(), 1u);
}

// By default a read-only target is refused with kReadOnlyTarget, and its content is left as it
// was.
TEST_F(ExportFileTest, AReadOnlyFileIsReplacedOnlyWhenTheCallerSaysSo) {
  Write(5);
  std::ofstream(Target()) << "old content";
  namespace fs = std::filesystem;
  fs::permissions(Target(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  AllRecordsSource source(log_.RecordCount());
  const ExportResult refused = ExportRecordsToFile(log_, source, ExportFormat::kCsv, Target(), {});
  EXPECT_EQ(refused.outcome, ExportOutcome::kFailed);
  EXPECT_EQ(refused.refusal, ExportRefusal::kReadOnlyTarget);
  EXPECT_EQ(ReadWhole(Target()), "old content");

  AllRecordsSource again(log_.RecordCount());
  const ExportResult replaced =
      ExportRecordsToFile(log_, again, ExportFormat::kCsv, Target(), {}, ReadOnlyTarget::kReplace);
  ASSERT_EQ(replaced.outcome, ExportOutcome::kDone) << replaced.error;
  EXPECT_EQ(replaced.refusal, ExportRefusal::kNone);
  EXPECT_EQ(ReadWhole(Target()).rfind("Record,DateTime", 0), 0u);
  // Still read-only: the user agreed to replace the content, not to open the file up.
  EXPECT_EQ(fs::status(Target()).permissions() & fs::perms::owner_write, fs::perms::none);
  // Restores the write bit so that the temporary folder can be removed afterwards.
  fs::permissions(Target(), fs::perms::owner_write, fs::perm_options::add);  // for the clean-up
  EXPECT_EQ(FilesIn(file_.directory()).size(), 2u);
}

// The sink receives blocks of at most kExportBlockBytes plus 1024 bytes of slack, and it refuses
// the second one.
TEST_F(ExportFileTest, SinkFailureStopsTheExport) {
  Write(30000);
  AllRecordsSource source(log_.RecordCount());
  int blocks = 0;
  const ExportResult result = ExportRecords(log_, source, ExportFormat::kCsv,
                                            [&blocks](std::string_view block) {
                                              EXPECT_LE(block.size(), kExportBlockBytes + 1024);
                                              return ++blocks < 2;
                                            },
                                            {});
  EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
  // The export stops at the first refusal, and the byte count covers only the first block, the one
  // the sink took.
  EXPECT_EQ(blocks, 2);
  EXPECT_LE(result.bytes, kExportBlockBytes + 1024);  // only the block that was taken
}

// An empty selection still finishes as done and writes just the header.
TEST_F(ExportFileTest, EmptySelectionGivesTheHeaderAlone) {
  Write(3);
  RecordRangesSource nothing({});
  const ExportResult result = ExportRecordsToFile(log_, nothing, ExportFormat::kCsv, Target(), {});
  ASSERT_EQ(result.outcome, ExportOutcome::kDone);
  EXPECT_EQ(ReadWhole(Target()),
            "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description\r\n");
}

}  // namespace
}  // namespace pelmora
