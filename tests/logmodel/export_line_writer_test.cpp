// CSV, JSON Lines and the Copy text of a log whose encoding was chosen: UTF-8 whatever the log's
// bytes, one line per record.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logmodel/export_line_writer.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/record_export.h"
#include "logmodel/utf8_codec.h"
#include "logmodel/utf8_path.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;

// The UTF-8 form of U+FFFD, which decoding puts in place of each byte the set does not define or
// each invalid sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// An unknown name fails the test but returns a default encoding, so the rest of the test still
// runs.
TextEncoding Named(std::string_view name) {
  const std::optional<TextEncoding> encoding = TextEncoding::Named(name);
  EXPECT_TRUE(encoding.has_value()) << name;
  return encoding.value_or(TextEncoding());
}

// Uses time base 0 and record index 0, so the result is exactly what one AppendRecord call adds
// for this record.
std::string Render(ExportFormat format, const LogRecord& record, const TextEncoding& encoding) {
  ExportLineWriter writer(format, 0, encoding);
  std::string out;
  writer.AppendRecord(out, 0, record);
  return out;
}

// What a line may hold besides its end: no C0 control but the tab a CSV field keeps.
bool HasRawControl(std::string_view text) {
  // 0x7F counts as a control as well as every byte below 0x20.
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

// "Grüße" in windows-1252, a hole (0x81), a quote, a backslash, a line break and controls.
LogRecord Awkward() {
  // The description's 0x85 and 0x80 decode to characters in windows-1252 but to C1 controls in
  // iso-8859-1, so one record exercises both paths.
  return MakeRecord(0, 1, 2, 3, "10.0.0.1",
                    "<gr\xFC\xDF"
                    "e@x>",
                    "Gr\xFC\xDF"
                    "e \x81 \"q\" \\ \r\n\x01\x1B[31m\x7F \x85\x80");
}

class EncodedExportTest : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
};

TEST_F(EncodedExportTest, JsonLinesFromWindows1252AreOneValidUtf8Line) {
  const std::string line = Render(ExportFormat::kJsonLines, Awkward(), Named("windows-1252"));
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  // The trailing newline is cut off so that HasRawControl looks only at text that must have been
  // escaped.
  const std::string_view body(line.data(), line.size() - 1);
  EXPECT_TRUE(IsValidUtf8(line));
  EXPECT_FALSE(HasRawControl(body)) << body;
  EXPECT_NE(body.find("\"messageId\":\"<grüße@x>\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"description\":\"Grüße " + std::string(kReplacement) +
                      " \\\"q\\\" \\\\ \\r\\n\\u0001\\u001b[31m\\u007f …€\""),
            std::string::npos)
      << body;
}

TEST_F(EncodedExportTest, CsvFromWindows1252IsValidUtf8WithQuotesDoubled) {
  // Both CSV variants must quote the field, double the inner quotes, keep the backslash, CR, LF
  // and controls raw inside the quotes, and end the line with CRLF.
  for (const ExportFormat format : {ExportFormat::kCsv, ExportFormat::kCsvSpreadsheet}) {
    const std::string line = Render(format, Awkward(), Named("windows-1252"));
    EXPECT_TRUE(IsValidUtf8(line));
    EXPECT_NE(line.find(",\"<grüße@x>\",\"Grüße " + std::string(kReplacement) +
                        " \"\"q\"\" \\ \r\n\x01\x1B[31m\x7F …€\"\r\n"),
              std::string::npos)
        << line;
  }
  // The spreadsheet guard looks at the decoded text.
  const LogRecord formula = MakeRecord(0, 0, 0, 0, "", "", "=\xDC");
  // 0xDC decodes to Ü, and the expected cell has an apostrophe before '=' so that a spreadsheet
  // reads it as text.
  EXPECT_NE(Render(ExportFormat::kCsvSpreadsheet, formula, Named("windows-1252")).find("\"'=Ü\""),
            std::string::npos);
}

TEST_F(EncodedExportTest, InvalidUtf8BecomesReplacementsInEveryFormat) {
  // Holds a windows-1252 pair, a cut three-byte sequence and an encoded surrogate (ED A0 80); none
  // of them is valid UTF-8.
  const LogRecord record =
      MakeRecord(0, 0, 0, 0, "", "", "ok \xFC\xDF \xE2\x82 \xED\xA0\x80 \"end\"");
  const std::string json = Render(ExportFormat::kJsonLines, record, TextEncoding::Utf8());
  EXPECT_TRUE(IsValidUtf8(json));
  // Exactly one newline: the record's CR and LF are escaped, so only the terminator ends the line.
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1);
  // One replacement each for FC and DF, one for the cut E2 82, and three for ED A0 80, because a
  // surrogate lead is rejected at its second byte and each byte after it then stands alone.
  EXPECT_NE(
      json.find("\"ok \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                " \\\"end\\\"\""),
      std::string::npos)
      << json;
  EXPECT_TRUE(IsValidUtf8(Render(ExportFormat::kCsv, record, TextEncoding::Utf8())));
  // A set's C1 controls stay valid UTF-8 in JSON (escaped or not) and never end the line.
  const LogRecord latin1 = MakeRecord(0, 0, 0, 0, "", "", "a\x85z\x9B");
  const std::string fromLatin1 = Render(ExportFormat::kJsonLines, latin1, Named("iso-8859-1"));
  EXPECT_TRUE(IsValidUtf8(fromLatin1));
  EXPECT_EQ(std::count(fromLatin1.begin(), fromLatin1.end(), '\n'), 1);
}

TEST_F(EncodedExportTest, CopyTextIsOneVisibleUtf8Line) {
  for (const std::string_view name : {"windows-1252", "iso-8859-1"}) {
    const std::string line = Render(ExportFormat::kCopyText, Awkward(), Named(name));
    EXPECT_TRUE(IsValidUtf8(line)) << name;
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    EXPECT_FALSE(HasRawControl(std::string_view(line).substr(0, line.size() - 2))) << line;
    // C1 controls from iso-8859-1 (0x85, 0x80) are shown, not passed on.
    EXPECT_EQ(line.find("\xC2\x85"), std::string::npos) << name;
    EXPECT_EQ(line.find("\xC2\x80"), std::string::npos) << name;
  }
  // With windows-1252 the message id and description decode to readable letters, so the shown line
  // still holds the word.
  EXPECT_NE(Render(ExportFormat::kCopyText, Awkward(), Named("windows-1252")).find("Grüße"),
            std::string::npos);
}

TEST_F(EncodedExportTest, AnExportReadsTheLogsEncoding) {
  // Non-ASCII names for both the log and the target check that paths are taken as UTF-8.
  const test::TempLogFile file("Grüße.pmlog");
  file.WriteRecords({Awkward(), MakeRecord(60, 0, 0, 0, "", "", "\xC4rger")});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  log.SetEncoding(Named("windows-1252"));
  // The single range {0, 1} has to cover both records, because the expected file holds two lines.
  RecordRangesSource source({{0, 1}});
  const std::string target = file.directory() + "/Übersicht.jsonl";
  const ExportResult result =
      ExportRecordsToFile(log, source, ExportFormat::kJsonLines, target, {});
  ASSERT_EQ(result.outcome, ExportOutcome::kDone) << result.error;
  std::string expected;
  // The expected bytes come from the same writer with the log's time base and encoding, so the
  // file must match what an in-memory render gives.
  ExportLineWriter writer(ExportFormat::kJsonLines, log.TimeBase(), log.Encoding());
  writer.AppendRecord(expected, 0, log.Records()[0]);
  writer.AppendRecord(expected, 1, log.Records()[1]);
  // Read in binary, so line endings and high bytes are compared exactly.
  std::ifstream in(PathFromUtf8(target), std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, expected);
  // 0xC4 decodes to Ä only if the export used the encoding set on the log instead of the raw
  // bytes.
  EXPECT_NE(expected.find("\"description\":\"Ärger\""), std::string::npos) << expected;
  // The reported byte count has to equal the size of what was written.
  EXPECT_EQ(result.bytes, expected.size());
}

}  // namespace
}  // namespace pelmora
