// Runs the built pmlog as a child process (TZ=UTC, LC_ALL=C) and checks its exact output and
// exit status. Everything here holds on every platform; see pmlog_posix_test.cpp and
// pmlog_win32_test.cpp for the rest.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "logmodel/log_file_shape.h"
#include "pmlog_fixture.h"

namespace pelmora::test {
namespace {

TEST_F(PmlogTest, InfoCountsWholeRecordsOnly) {
  LogRecord record = MakeRecord(0, 0, 0, 0, "", "", "abcdefgh 3600 rest");
  const std::string one(reinterpret_cast<const char*>(&record), sizeof record);
  // The cases are an empty file, 311 bytes of one record, one whole record, and two records plus a
  // stray byte. Only whole records count, and the time base comes from record 0.
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"", "records: 0\n"},
      {one.substr(0, 311), "records: 0\n"},
      {one, "records: 1\ntime-base: 3600\n"},
      {one + one + "z", "records: 2\ntime-base: 3600\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    // Each case overwrites the same log file before info reads it.
    log_.WriteBytes(c.bytes);
    ExpectOutput({"info", path()}, c.expected);
  }
}

TEST_F(PmlogTest, InfoSaysWhenAFileMayNotBeALog) {
  std::string text;
  // Repeats the HTML line until there are at least five records' worth of bytes. The assert below
  // makes sure a partial tail remains, so info counts five records and adds the notice on stderr
  // while still exiting 0.
  while (text.size() < 5 * kRecordSize) {
    text += "<html><body>no log here</body></html>\n";
  }
  ASSERT_NE(text.size() % kRecordSize, 0u);
  log_.WriteBytes(text);
  const ProcessResult r = Pmlog({"info", path()});
  EXPECT_EQ(r.exitCode, 0);
  // rfind at position 0 tests that the output starts with this text.
  EXPECT_EQ(r.out.rfind("records: 5\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "pmlog: " + path() + ": " + MayNotBeALogNotice(text.size()) + "\n");
}

TEST_F(PmlogTest, DumpWritesTheExportTextByteForByte) {
  ExpectOutput({"dump", path()}, ExportOf({0, 1, 2, 3}));
}

TEST_F(PmlogTest, DumpWritesTextBytesAsStoredAndFullWidthFieldsWhole) {
  // Fills the fields to their full widths, and the description begins with non-ASCII bytes, which
  // dump must write out unchanged.
  const std::string ip(LogRecord::kIpAddressWidth, '9');
  const std::string id(LogRecord::kMessageIdWidth, 'M');
  std::string description(LogRecord::kDescriptionWidth, 'd');
  description.replace(0, 4, "\xE9t\xC3\xA9");
  log_.WriteRecords({MakeRecord(1, 2, 3, 4, ip, id, description)});
  ExpectOutput({"dump", path()}, std::string(kHeader) + "00:00:01,  2,  3,  4,  " + ip + ",  " +
                                     id + ",  " + description + "\r\n");
}

TEST_F(PmlogTest, DumpRangeIsClampedToTheFile) {
  // The fixture log holds records 0 to 3. --first without --count runs to the end, a first of 4 is
  // past the end and gives only the header, and options may come before the path.
  ExpectOutput({"dump", path(), "--first", "1", "--count", "2"}, ExportOf({1, 2}));
  ExpectOutput({"dump", path(), "--first=2"}, ExportOf({2, 3}));
  ExpectOutput({"dump", path(), "--count", "1"}, ExportOf({0}));
  ExpectOutput({"dump", path(), "--count", "0"}, ExportOf({}));
  ExpectOutput({"dump", path(), "--first", "4"}, ExportOf({}));
  ExpectOutput({"dump", "--first", "3", path()}, ExportOf({3}));
  // first + count would wrap round in 64 bits; beyond 2^64 - 1 the numbers saturate.
  ExpectOutput({"dump", path(), "--first", "3", "--count", "18446744073709551615"}, ExportOf({3}));
  ExpectOutput(
      {"dump", path(), "--first", "18446744073709551615", "--count", "18446744073709551615"},
      ExportOf({}));
  // A number above 2^64 - 1 saturates, so this first lies past the end.
  ExpectOutput({"dump", path(), "--first", "99999999999999999999999"}, ExportOf({}));
}

TEST_F(PmlogTest, FlagAcceptsTheFieldByNameOrIndex) {
  ExpectOutput({"flag", path(), "Event Id", "135"}, ExportOf({0, 3}));
  // Field index 3 names the same field as "Event Id".
  ExpectOutput({"flag", path(), "3", "135"}, ExportOf({0, 3}));
  ExpectOutput({"flag", path(), "MessageId", "abc"}, ExportOf({1, 3}));
  ExpectOutput({"flag", path(), "IP Address", "10.1"}, ExportOf({2, 3}));
  ExpectOutput({"flag", path(), "UbeBlock Reject/Delete", "spam"}, ExportOf({1, 3}));
  // An empty text under "All Entries" flags every record.
  ExpectOutput({"flag", path(), "All Entries", ""}, ExportOf({0, 1, 2, 3}));
}

TEST_F(PmlogTest, FlagAccumulatesThePairsAndTakesDashTextsAsText) {
  // Thread -1 is record 2; the union with Event 135 keeps each index once, ascending.
  ExpectOutput({"flag", path(), "Thread Id", "-1", "3", "135", "Event Id", "135"},
               ExportOf({0, 2, 3}));
  // "--count" follows field 6, so it is that pair's text and not the option. The output is a dump,
  // and it holds only record 2, flagged by Thread -1.
  ExpectOutput({"flag", path(), "6", "--count", "Thread Id", "-1"}, ExportOf({2}));
  ExpectOutput({"flag", path(), "1", "-1", "2", "2147483647", "--indices"}, "1\n2\n");
  ExpectOutput({"flag", path(), "1", "-1", "2", "2147483647", "--count"}, "2\n");
  // With no match, --count prints 0 and --indices prints nothing at all.
  ExpectOutput({"flag", path(), "Description", "nothing like it", "--count"}, "0\n");
  ExpectOutput({"flag", path(), "Description", "nothing like it", "--indices"}, "");
}

TEST_F(PmlogTest, UnflagKeepAndInvertApplyInTheirOrder) {
  // Event 135 is records 0 and 3; record 3 (not 0) has the 10.1 address and the id abc.
  ExpectOutput({"flag", path(), "Event Id", "135", "--unflag", "IP Address", "10.1"},
               ExportOf({0}));
  ExpectOutput({"flag", path(), "Event Id", "135", "--keep", "MessageId", "abc", "--indices"},
               "3\n");
  // Inverting {0, 3} over four records gives {1, 2}; with nothing flagged, --invert flags all 4.
  ExpectOutput({"flag", path(), "Event Id", "135", "--invert", "--indices"}, "1\n2\n");
  ExpectOutput({"flag", path(), "--invert", "--count"}, "4\n");
  // Unflag before any flag takes nothing away; the flag after it still flags.
  ExpectOutput({"flag", path(), "--unflag", "IP Address", "10.1", "Event Id", "135", "--indices"},
               "0\n3\n");
  // export applies the flag, unflag and format options in the same order as flag does.
  ExpectOutput({"export", path(), "--flag", "Event Id", "135", "--unflag", "IP Address", "10.1",
                "--format", "text"},
               ExportOf({0}));
}

TEST_F(PmlogTest, NumberTextReadInPartIsSearchedWithAWarning) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"flag", path(), "Event Id", "135abc"},
        {"export", path(), "--flag", "Event Id", "135abc", "--format", "text"}}) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, ExportOf({0, 3}));
    EXPECT_EQ(r.err, "pmlog: warning: Event Id '135abc' is not a number; searching for 135\n");
  }
  // A number field reads only the leading digits of "1 35", which gives 1.
  const ProcessResult r = Pmlog({"flag", path(), "Thread Id", "1 35", "--count"});
  EXPECT_EQ(r.out, "0\n");
  EXPECT_EQ(r.err, "pmlog: warning: Thread Id '1 35' is not a number; searching for 1\n");
  // The padded " 135 " is expected to search for 135, and Description treats "1 35" as text, so
  // the count stays at Event 135's two records.
  ExpectOutput({"flag", path(), "Event Id", " 135 ", "Description", "1 35", "--count"}, "2\n");
}

TEST_F(PmlogTest, FlagOnAnEmptyLogFlagsNothing) {
  log_.WriteBytes("");
  // An empty log gives a count of 0, and a dump of it is the header alone.
  ExpectOutput({"flag", path(), "0", "", "--count"}, "0\n");
  ExpectOutput({"flag", path(), "0", ""}, kHeader);
}

TEST_F(PmlogTest, UsageErrorsExitTwoWithTheUsageOnStderrOnly) {
  // Covers an unknown command or option, info with --first, a missing or non-numeric value, a
  // signed or space-led number, a lower-case field name, field 8, and --indices together with
  // --count.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus", path()},
      {"--bogus"},
      {"info"},
      {"info", path(), "--first", "1"},
      {"info", path(), "--first", "1"},
      {"dump", path(), "--bogus"},
      {"dump", path(), "--first"},
      {"dump", path(), "--count", "many"},
      {"dump", path(), "--first", "-1"},
      {"dump", path(), "--first", "+1"},
      {"dump", path(), "--first", " 1"},
      {"dump", path(), "--count="},
      {"flag", path()},
      {"flag", path(), "Thread Id"},
      {"flag", path(), "thread id", "1"},
      {"flag", path(), "8", "1"},
      {"flag", path(), "-1", "1"},
      {"flag", path(), "3", "135", "--indices", "--count"},
      {"flag", path(), "3", "135", "--indices", "1", "2"},
      {"flag", path(), "3", "135", "--bogus"},
      // Usage is checked before the file, so even a missing file gives exit 2 here.
      {"dump", "/nonexistent/log.pmlog", "--count", "x"},
  };
  // Every case must exit 2, leave stdout empty and print the usage text on stderr.
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: pmlog info FILE"), std::string::npos) << r.err;
  }
}

TEST_F(PmlogTest, MissingFileOrFolderExitsOneNamingThePathAndReason) {
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {log_.directory() + "/missing.pmlog", "No such file or directory"},
  };
  for (const auto& c : cases) {
    ExpectUnreadable(c.path, c.reason);
  }
  // info, dump and flag read a folder's logs; a command of one log cannot read a folder.
  const ProcessResult follow = Pmlog({"follow", log_.directory()});
  EXPECT_EQ(follow.exitCode, 1);
  EXPECT_EQ(follow.out, "");
  // follow reports the folder as unreadable with the system reason and exit 1.
  EXPECT_EQ(follow.err, "pmlog: " + log_.directory() + ": Is a directory\n");
}

TEST_F(PmlogTest, RelativePathIsReportedAsGiven) {
  // The relative path is echoed unchanged in the message, not made absolute.
  const ProcessResult r = Pmlog({"info", "./no/such.pmlog"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pmlog: ./no/such.pmlog: No such file or directory\n");
}

TEST_F(PmlogTest, HelpAndVersionGoToStdout) {
  // Help, global or for one command, goes to stdout with exit 0 and an empty stderr.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"dump", "--help"}, {"flag", "--help"}}) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Usage: pmlog info FILE\n", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  const ProcessResult version = Pmlog({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "pmlog 4.1.0\n");
}

TEST_F(PmlogTest, LargeDumpArrivesWhole) {
  // Several output blocks' worth of lines, to cover the flushes between blocks.
  std::vector<LogRecord> records(60000, MakeRecord(0, 1, 2, 3, "10.0.0.1", "id", "x"));
  const std::string prefix = "00:00:00,  1,  2,  3,  10.0.0.1,  id,  ";
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string description = "line " + std::to_string(i) + std::string(60, '.');
    // Copies the terminating zero as well, so each description ends right after its dots.
    std::memcpy(records[i].description, description.c_str(), description.size() + 1);
  }
  log_.WriteRecords(records);
  const ProcessResult r = Pmlog({"dump", path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string expected = kHeader;
  for (std::size_t i = 0; i < records.size(); ++i) {
    expected += prefix + "line " + std::to_string(i) + std::string(60, '.') + "\r\n";
  }
  // Compares with == instead of EXPECT_EQ so a failure reports only the size, not megabytes of
  // output.
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs";
}

// A reader that goes away early (`pmlog dump FILE | head`) ends pmlog quietly: no signal on
// POSIX, no write error on Windows.
TEST_F(PmlogTest, ClosedOutputPipeEndsQuietly) {
  ProcessOptions options;
  // The harness closes pmlog's stdout before the dump ends, as a pipe reader would.
  options.closeOutputEarly = true;
  const ProcessResult r = Pmlog({"dump", path()}, options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace pelmora::test
