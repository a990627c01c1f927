/*
 * Checks the export command of the built pmlog against the four sample records that the PmlogTest
 * fixture writes before each test: exact CSV, spreadsheet-safe CSV, text and JSON-lines output,
 * writing to a file, the targets it must refuse, and how ParseCommandLine reads its options.
 * ExpectOutput asks for exit 0, exactly the expected stdout and an empty stderr. Text exports are
 * compared with ExportOf, which builds them from the fixture's sample lines, so a change to the
 * fixture's records also has to change its expected lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "cli/pmlog_fixture.h"

namespace pelmora::test {
namespace {

// Reads the file as raw bytes, so CRLF line ends stay as written. A path that cannot be opened
// gives an empty string.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Two columns the text export lacks, Record and DateTime, come before the fixture's columns, and
// each row ends in CRLF.
constexpr const char* kCsvHeader =
    "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description\r\n";

// Numbers are printed bare and text is quoted. The sample log's time base is 0 and TZ is UTC, so
// the date is the epoch day and the time is the stored number: 3725 = 3600 + 2·60 + 5 gives
// 01:02:05.
TEST_F(PmlogTest, ExportWritesCsvOfEveryRecordToStandardOutput) {
  const ProcessResult r = Pmlog({"export", path(), "--format", "csv"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kCsvHeader) +
                       "0,\"1970-01-01T00:00:59\",\"00:00:59\",7,-1,135,\"10.0.0.1\",\"\",\"x\"\r\n"
                       "1,\"1970-01-01T01:02:05\",\"01:02:05\",-2147483648,2147483647,136,"
                       "\"192.168.1.1\",\"AbC\",\"Spam, rejected\"\r\n"
                       "2,\"1970-01-01T23:59:59\",\"23:59:59\",-1,0,3,\"10.10.0.1\",\"msg-1\","
                       "\"no match here\"\r\n"
                       "3,\"1970-01-01T00:00:00\",\"00:00:00\",12,5,135,\"10.1.2.3\",\"ABC\","
                       "\"SPAM deleted\"\r\n");
}

// Replaces the sample log with one record. Plain csv only doubles the inner quotes, while
// csv-spreadsheet also puts an apostrophe in front of a leading '=' inside the quotes.
TEST_F(PmlogTest, CsvKeepsFormulasExactAndCsvSpreadsheetMakesThemInert) {
  log_.WriteRecords({MakeRecord(0, 1, 2, 3, "10.0.0.1", "id", "=HYPERLINK(\"http://x\")")});
  const std::string line = "0,\"1970-01-01T00:00:00\",\"00:00:00\",1,2,3,\"10.0.0.1\",\"id\",";
  ExpectOutput({"export", path(), "--format", "csv"},
               kCsvHeader + line + "\"=HYPERLINK(\"\"http://x\"\")\"\r\n");
  ExpectOutput({"export", path(), "--format", "csv-spreadsheet"},
               kCsvHeader + line + "\"'=HYPERLINK(\"\"http://x\"\")\"\r\n");
}

// A text export with the same --flag conditions must be byte for byte what flag prints for those
// conditions.
TEST_F(PmlogTest, ExportFlaggedRecordsAsTextIsWhatFlagPrints) {
  const ProcessResult flagged = Pmlog({"flag", path(), "Event Id", "135", "MessageId", "abc"});
  ASSERT_EQ(flagged.exitCode, 0);
  ExpectOutput({"export", path(), "--flag", "Event Id", "135", "--flag", "MessageId", "abc",
                "--format=text"},
               flagged.out);
  // Field "3" is Event by column number (Time is 0), so event 135 picks records 0 and 3. --format
  // may also come before the log path.
  ExpectOutput({"export", "--format", "text", path(), "--flag", "3", "135"}, ExportOf({0, 3}));
}

// The Description search ignores case, so it matches records 1 and 3 but not "no match here". With
// --output nothing goes to stdout, JSON lines end in a bare LF, and integer fields are left
// unquoted.
TEST_F(PmlogTest, ExportJsonLinesToAFile) {
  const std::string target = log_.directory() + "/flagged.jsonl";
  const ProcessResult r = Pmlog(
      {"export", path(), "--flag", "Description", "spam", "--format", "jsonl", "--output", target});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadWhole(target),
            "{\"record\":1,\"dateTime\":\"1970-01-01T01:02:05\",\"time\":\"01:02:05\","
            "\"thread\":-2147483648,\"object\":2147483647,\"event\":136,\"ip\":\"192.168.1.1\","
            "\"messageId\":\"AbC\",\"description\":\"Spam, rejected\"}\n"
            "{\"record\":3,\"dateTime\":\"1970-01-01T00:00:00\",\"time\":\"00:00:00\","
            "\"thread\":12,\"object\":5,\"event\":135,\"ip\":\"10.1.2.3\",\"messageId\":\"ABC\","
            "\"description\":\"SPAM deleted\"}\n");
}

// The missing parent directory must not be created. Naming the log's own directory as the output
// fails too, and the count of 1 shows that only the log is left there.
TEST_F(PmlogTest, ExportToAnUnwritablePlaceFailsAndLeavesNothing) {
  const std::string target = log_.directory() + "/missing/out.csv";
  const ProcessResult r = Pmlog({"export", path(), "--format", "csv", "--output", target});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("pmlog: cannot write " + target), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(log_.directory() + "/missing"));

  const ProcessResult folder =
      Pmlog({"export", path(), "--format", "csv", "--output", log_.directory()});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(log_.directory()), {}), 1);
}

// The refusal has to hold for a differently spelled path to the same file as well, and it must
// leave the log's bytes unchanged and create no other file.
TEST_F(PmlogTest, ExportOntoTheLogItselfIsRefusedAndTheLogKept) {
  const std::string before = ReadWhole(path());
  const std::filesystem::path log(path());
  for (const std::string& target : {path(), (log.parent_path() / "." / log.filename()).string()}) {
    const ProcessResult r = Pmlog({"export", path(), "--format", "csv", "--output", target});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "pmlog: cannot write " + target + ": this is the log being exported\n");
  }
  EXPECT_EQ(ReadWhole(path()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(log_.directory()), {}), 1);
}

// Permissions are reduced to read-only so that the plain export is refused and "old" is kept.
TEST_F(PmlogTest, ExportOverAReadOnlyFileNeedsForce) {
  namespace fs = std::filesystem;
  const std::string target = log_.directory() + "/kept.txt";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ProcessResult refused = Pmlog({"export", path(), "--format", "text", "--output", target});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            "pmlog: cannot write " + target + ": the file is read-only (--force replaces it)\n");
  EXPECT_EQ(ReadWhole(target), "old");

  // With --force the read-only file is replaced by the text export of all four records.
  const ProcessResult forced =
      Pmlog({"export", path(), "--format", "text", "--force", "--output", target});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(ReadWhole(target), ExportOf({0, 1, 2, 3}));
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);  // for the clean-up
}

// The lambda puts "pmlog" in front as argv[0] and passes the vector's storage as argv, so each
// case is parsed as a full command line.
TEST(ExportCommandLine, RejectsWhatItCannotDo) {
  const auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "pmlog");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
  };
  EXPECT_TRUE(parse({"export", "a.pmlog", "--format", "csv"}).ok);
  EXPECT_FALSE(parse({"export", "a.pmlog"}).ok);
  EXPECT_EQ(parse({"export", "a.pmlog"}).error, "missing --format csv|csv-spreadsheet|text|jsonl");
  EXPECT_FALSE(parse({"export", "a.pmlog", "--format", "xml"}).ok);
  EXPECT_FALSE(parse({"export", "--format", "csv"}).ok);
  // --flag needs both a field and a text, and the field must be a known name.
  EXPECT_FALSE(parse({"export", "a.pmlog", "--format", "csv", "--flag", "Event Id"}).ok);
  EXPECT_FALSE(parse({"export", "a.pmlog", "--format", "csv", "--flag", "Nope", "1"}).ok);
  EXPECT_FALSE(parse({"export", "a.pmlog", "--format", "csv", "--output"}).ok);
  EXPECT_FALSE(
      parse({"export", "a.pmlog", "--format", "csv", "--output", "a", "--output", "b"}).ok);
  // --force without --output (or --save-flags) is an error, and force is set only when it is
  // given.
  EXPECT_EQ(parse({"export", "a.pmlog", "--format", "csv", "--force"}).error,
            "--force goes with --output PATH or --save-flags FLAGS");
  EXPECT_TRUE(parse({"export", "a.pmlog", "--force", "--format", "csv", "--output", "x"})
                  .commandLine.force);
  EXPECT_FALSE(parse({"export", "a.pmlog", "--format", "csv", "--output", "x"}).commandLine.force);

  // The word after the field is taken as the search text even though it looks like an option, so
  // the first "--format" becomes text and the second one sets jsonl.
  const CommandLineParse dashText =
      parse({"export", "a.pmlog", "--flag", "Description", "--format", "--format", "jsonl"});
  ASSERT_TRUE(dashText.ok) << dashText.error;
  ASSERT_EQ(dashText.commandLine.searches.size(), 1u);
  EXPECT_EQ(dashText.commandLine.searches[0].text, "--format");
  EXPECT_EQ(dashText.commandLine.exportFormat, "jsonl");
  // "-" as the output means standard output, which is kept as an empty outputPath.
  EXPECT_EQ(parse({"export", "a.pmlog", "--format", "csv", "--output", "-"}).commandLine.outputPath,
            "");
}

}  // namespace
}  // namespace pelmora::test
