// Runs the built pmlog-demo and reads what it wrote back through the built pmlog.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/process_runner.h"
#include "logmodel/log_file_support.h"
#include "logmodel/log_record.h"
#include "logmodel/utf8_codec.h"

namespace pelmora::test {
namespace {

// Runs the built pmlog-demo with no process options and returns its exit code and captured stdout
// and stderr.
ProcessResult Demo(const std::vector<std::string>& arguments) {
  return RunProcess(PMLOG_DEMO_PATH, arguments);
}

ProcessResult Pmlog(const std::vector<std::string>& arguments, const ProcessOptions& options = {}) {
  return RunProcess(PMLOG_PATH, arguments, options);
}

// Reads the whole file as bytes. A path that cannot be opened gives an empty string, which the
// size assertions then catch.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs with a UTF-8 locale. Tests pass both this and the default options to show that pmlog's case
// folding and decoding do not follow LC_ALL.
ProcessOptions Utf8Locale() {
  ProcessOptions options;
  options.environment = {"TZ=UTC", "LC_ALL=C.UTF-8"};
  return options;
}

// The same 3000 records of seed 1, mostly non-ASCII, in UTF-8 and in two code pages.
class DemoInCodePagesTest : public ::testing::Test {
 protected:
  // Built once for the suite, because making three demo logs for each test would be slow. The
  // three runs differ only in --encoding, so record i of each log is the same event, which is what
  // the comparison test relies on.
  static void SetUpTestSuite() {
    for (const auto& [log, encoding] :
         {std::pair{&utf8_, "utf-8"}, std::pair{&western_, "windows-1252"},
          std::pair{&cyrillic_, "Windows-1251"}}) {
      *log = std::make_unique<TempLogFile>(std::string(encoding) + ".pmlog");
      // Naming each file after its encoding keeps the three logs apart.
      const ProcessResult made = Demo({"--out", (*log)->path(), "--records", "3000",
                                       "--mostly-non-ascii", "--encoding", encoding});
      ASSERT_EQ(made.exitCode, 0) << made.err;
    }
  }
  // Static members would otherwise outlive the suite, so this deletes the temporary logs once the
  // last test has run.
  static void TearDownTestSuite() {
    utf8_.reset();
    western_.reset();
    cyrillic_.reset();
  }
  // Returns flag's --indices output, the indices of the records whose Description holds `text`.
  // Equal strings therefore mean the same records matched. An empty encoding leaves --encoding
  // out.
  static std::string Count(const TempLogFile& log, const std::string& text,
                           const std::string& encoding,
                           const ProcessOptions& options = ProcessOptions{}) {
    std::vector<std::string> arguments = {"flag", log.path(), "Description", text, "--indices"};
    if (!encoding.empty()) {
      arguments.insert(arguments.end(), {"--encoding", encoding});
    }
    const ProcessResult r = Pmlog(arguments, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  // Shared by every test in the suite and set only by SetUpTestSuite.
  static inline std::unique_ptr<TempLogFile> utf8_;
  static inline std::unique_ptr<TempLogFile> western_;
  static inline std::unique_ptr<TempLogFile> cyrillic_;
};

TEST_F(DemoInCodePagesTest, CodePageLogsHoldTheTextAsTheirBytesAndTheSameEvents) {
  const std::string utf8 = ReadAll(utf8_->path());
  const std::string western = ReadAll(western_->path());
  const std::string cyrillic = ReadAll(cyrillic_->path());
  // Records have a fixed size, so a code page changes only the bytes inside the text fields, never
  // the file length.
  ASSERT_EQ(western.size(), 3000 * kRecordSize);
  ASSERT_EQ(cyrillic.size(), 3000 * kRecordSize);
  // The literal is split because 'e' is a hex digit: written as "\x9Fe", it would be read as one
  // escape.
  EXPECT_NE(utf8.find("Gr\xC3\xBC\xC3\x9F"
                      "e"),
            std::string::npos);
  // Split for the same reason, since "\xDFe" would swallow the 'e'.
  EXPECT_NE(western.find("Gr\xFC\xDF"
                         "e aus M\xFCnchen"),
            std::string::npos);
  // "Счёт" in windows-1251; the Greek that neither set has is '?', one per character.
  EXPECT_NE(cyrillic.find("\xD1\xF7\xB8\xF2"), std::string::npos);
  EXPECT_NE(western.find("\"?????????: ???????? ??? ???\""), std::string::npos);
  // Records are copied out at i·kRecordSize. Time, event and object must match the UTF-8 log
  // exactly, and only the Description bytes may differ.
  for (std::size_t i = 0; i < 3000; ++i) {
    LogRecord a;
    LogRecord b;
    std::memcpy(&a, utf8.data() + i * kRecordSize, kRecordSize);
    std::memcpy(&b, western.data() + i * kRecordSize, kRecordSize);
    ASSERT_EQ(a.time, b.time);
    ASSERT_EQ(a.event, b.event);
    ASSERT_EQ(a.object, b.object);
    // One byte per character: never longer, and ASCII text unchanged.
    ASSERT_LE(DescriptionText(b).size(), DescriptionText(a).size()) << "record " << i;
    // C3 BC is UTF-8 for 'ü'. Finding it in a windows-1252 record would mean the text was never
    // converted.
    ASSERT_EQ(DescriptionText(b).find("\xC3\xBC"), std::string_view::npos) << "UTF-8 left";
    ASSERT_EQ(IpAddressText(a), IpAddressText(b));
  }
}

// Each search is given in the other case from the stored text, and the match lists must agree
// across encodings, code-page aliases (CP1252) and both locales.
TEST_F(DemoInCodePagesTest, ChosenEncodingFindsWhatTheUtf8LogFindsIgnoringCase) {
  for (const ProcessOptions& locale : {ProcessOptions{}, Utf8Locale()}) {
    SCOPED_TRACE(locale.environment.back());
    const std::string inUtf8 = Count(*utf8_, "MÜNCHEN", "utf-8", locale);
    // More than 20 matching lines makes sure the equal lists below are not just two empty outputs.
    EXPECT_GT(std::count(inUtf8.begin(), inUtf8.end(), '\n'), 20);
    EXPECT_EQ(Count(*western_, "MÜNCHEN", "windows-1252", locale), inUtf8);
    EXPECT_EQ(Count(*western_, "grüße", "CP1252", locale), Count(*utf8_, "GRÜßE", "utf-8", locale));
    const std::string bill = Count(*utf8_, "счёт", "utf-8", locale);
    EXPECT_FALSE(bill.empty());
    EXPECT_EQ(Count(*cyrillic_, "СЧЁТ", "windows-1251", locale), bill);
    // A text with a character the set lacks is in no record of it.
    EXPECT_EQ(Count(*western_, "счёт", "windows-1252", locale), "");
  }
}

TEST_F(DemoInCodePagesTest, AutoReadsTheUtf8DemoAsUtf8) {
  const std::string inUtf8 = Count(*utf8_, "MÜNCHEN", "utf-8", Utf8Locale());
  ASSERT_FALSE(inUtf8.empty());
  EXPECT_EQ(Count(*utf8_, "MÜNCHEN", "auto", Utf8Locale()), inUtf8);
}

// Whatever the log's code page, every export format must come out as valid UTF-8. The expected
// text in this source is UTF-8.
TEST_F(DemoInCodePagesTest, ExportsAreUtf8AndDumpKeepsTheBytes) {
  for (const char* format : {"csv", "jsonl", "text"}) {
    SCOPED_TRACE(format);
    const ProcessResult r = Pmlog({"export", western_->path(), "--format", format, "--encoding",
                                   "windows-1252", "--flag", "Description", "grüße"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(IsValidUtf8(r.out));
    EXPECT_NE(r.out.find("Grüße aus München: Änderung der Straße"), std::string::npos);
  }
  // "6" picks Description by column number. The lower-case "ооо «" must match the upper-case text
  // stored in windows-1251.
  const ProcessResult flagged =
      Pmlog({"flag", cyrillic_->path(), "6", "ооо «", "--encoding=windows-1251"}, Utf8Locale());
  ASSERT_EQ(flagged.exitCode, 0) << flagged.err;
  EXPECT_TRUE(IsValidUtf8(flagged.out));
  EXPECT_NE(flagged.out.find("ООО «Ромашка»"), std::string::npos);

  // Dump passes the stored bytes through, so naming the encoding must not change its output.
  const ProcessResult dump = Pmlog({"dump", western_->path()});
  EXPECT_EQ(Pmlog({"dump", western_->path(), "--encoding", "windows-1252"}).out, dump.out);
}

TEST_F(DemoInCodePagesTest, UnknownEncodingIsAUsageError) {
  const ProcessResult r =
      Pmlog({"flag", western_->path(), "6", "x", "--encoding", "windows-1252x"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  // rfind(..., 0) == 0 checks that stderr starts with this message.
  EXPECT_EQ(
      r.err.rfind("pmlog: unknown encoding 'windows-1252x'; --encoding takes auto, utf-8,", 0), 0u)
      << r.err;
  EXPECT_NE(r.err.find("Usage: pmlog"), std::string::npos);
  // pmlog-demo rejects an unknown encoding the same way, with exit code 2.
  const ProcessResult demo = Demo({"--out", western_->path(), "--encoding", "ebcdic"});
  EXPECT_EQ(demo.exitCode, 2);
  EXPECT_NE(demo.err.find("unknown encoding 'ebcdic'"), std::string::npos);
}

TEST(PmlogDemoTest, WritesALogThatPmlogReads) {
  const TempLogFile log("demo.pmlog");
  const ProcessResult made = Demo({"--out", log.path(), "--records", "3000", "--seed", "7"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(std::filesystem::file_size(log.path()), 3000 * kRecordSize);

  const ProcessResult info = Pmlog({"info", log.path()});
  EXPECT_EQ(info.exitCode, 0);
  // TZ=UTC: the time base is record 0's number itself, the server's zone correction.
  EXPECT_EQ(info.out, "records: 3000\ntime-base: -3600\n");

  const ProcessResult first = Pmlog({"dump", log.path(), "--count", "1"});
  // The header line ends in CRLF, so "\r\n00:00:00" means the first record is shown at midnight.
  EXPECT_NE(first.out.find("\r\n00:00:00,  "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("Log start -3600 "), std::string::npos) << first.out;
  // The last of 3000 records falls in the last ten minutes of the day.
  const ProcessResult last = Pmlog({"dump", log.path(), "--first", "2999"});
  EXPECT_NE(last.out.find("\r\n23:5"), std::string::npos) << last.out;

  const ProcessResult rejected = Pmlog({"flag", log.path(), "Event Id", "135", "--count"});
  EXPECT_EQ(rejected.exitCode, 0);
  // --count prints just a number, which stoul parses.
  EXPECT_GT(std::stoul(rejected.out), 0u);
  const ProcessResult spam =
      Pmlog({"flag", log.path(), "UbeBlock Reject/Delete", "spam", "--count"});
  const ProcessResult spamEvents = Pmlog({"flag", log.path(), "7", "", "--count"});
  EXPECT_GT(std::stoul(spam.out), std::stoul(rejected.out));
  EXPECT_EQ(spam.out, spamEvents.out) << "every spam event mentions spam";
  const ProcessResult sessions =
      Pmlog({"flag", log.path(), "Description", "smtp connection from", "--count"});
  EXPECT_GT(std::stoul(sessions.out), 100u);
}

TEST(PmlogDemoTest, SameSeedSameFileAndSizeInMiB) {
  const TempLogFile a("a.pmlog");
  const TempLogFile b("b.pmlog");
  const TempLogFile c("c.pmlog");
  ASSERT_EQ(Demo({"--out", a.path(), "--size-mib", "1", "--seed", "3"}).exitCode, 0);
  ASSERT_EQ(Demo({"--out", b.path(), "--size-mib", "1", "--seed", "3"}).exitCode, 0);
  ASSERT_EQ(Demo({"--out", c.path(), "--size-mib", "1", "--seed", "4"}).exitCode, 0);
  // Integer division rounds down to the largest whole number of records that fits in 1 MiB.
  EXPECT_EQ(std::filesystem::file_size(a.path()), 1048576 / kRecordSize * kRecordSize);
  const std::string bytesA = ReadAll(a.path());
  // EXPECT_TRUE on the comparison, not EXPECT_EQ, so that a failure does not print a megabyte of
  // bytes.
  EXPECT_TRUE(bytesA == ReadAll(b.path()));
  EXPECT_FALSE(bytesA == ReadAll(c.path()));
}

TEST(PmlogDemoTest, MostlyNonAsciiDescriptionsAreValidUtf8AndKeepTheEvents) {
  const TempLogFile plain("plain.pmlog");
  const TempLogFile foreign("foreign.pmlog");
  ASSERT_EQ(Demo({"--out", plain.path(), "--records", "3000"}).exitCode, 0);
  const ProcessResult made =
      Demo({"--out", foreign.path(), "--records", "3000", "--mostly-non-ascii"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string bytes = ReadAll(foreign.path());
  ASSERT_EQ(bytes.size(), 3000 * kRecordSize);
  std::size_t withNonAscii = 0;
  for (std::size_t i = 0; i < 3000; ++i) {
    LogRecord record;
    std::memcpy(&record, bytes.data() + i * kRecordSize, kRecordSize);
    const std::string_view text = DescriptionText(record);
    withNonAscii += std::any_of(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Every multibyte sequence is whole: a lead byte is followed by its continuation bytes.
    for (std::size_t k = 0; k < text.size();) {
      const auto lead = static_cast<unsigned char>(text[k]);
      // The lead byte gives the length: below 0x80 is 1 byte, C2–DF is 2, E0–EF is 3 and F0 or
      // above is 4. For example 'ü' = C3 BC has length 2.
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      // A lead byte from 80 to C1 is either a continuation byte or an overlong two-byte start, and
      // neither may begin a character.
      ASSERT_GE(lead < 0x80 || lead >= 0xC2, true) << "record " << i;
      // A sequence must not run past the end of the field.
      ASSERT_LE(k + length, text.size()) << "record " << i;
      for (std::size_t c = 1; c < length; ++c) {
        // Every continuation byte has the form 10xxxxxx.
        ASSERT_EQ(static_cast<unsigned char>(text[k + c]) & 0xC0, 0x80) << "record " << i;
      }
      k += length;
    }
  }
  // Between 70% and 90% of the records, that is 2100 to 2700 of the 3000, must hold some non-ASCII
  // byte.
  EXPECT_GT(withNonAscii, 3000u * 7 / 10);
  EXPECT_LT(withNonAscii, 3000u * 9 / 10);
  // The same events as the English log: only the descriptions differ.
  EXPECT_EQ(Pmlog({"flag", plain.path(), "Event Id", "135", "--indices"}).out,
            Pmlog({"flag", foreign.path(), "Event Id", "135", "--indices"}).out);
}

TEST(PmlogDemoTest, ExportsCarryTheDayTheLogCovers) {
  const TempLogFile log("demo.pmlog");
  ASSERT_EQ(Demo({"--out", log.path(), "--records", "2000"}).exitCode, 0);
  const ProcessResult csv = Pmlog({"export", log.path(), "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  // Without a time base, dates would show as the 1970 epoch day. Instead the demo's day is used,
  // with record 0 at midnight and record 1999 near the end of the day.
  EXPECT_NE(csv.out.find("\r\n0,\"2023-11-15T00:00:00\",\"00:00:00\","), std::string::npos)
      << csv.out.substr(0, 300);
  EXPECT_NE(csv.out.find("\r\n1999,\"2023-11-15T23:5"), std::string::npos);
  EXPECT_EQ(csv.out.find("1970-"), std::string::npos);
  const ProcessResult jsonl =
      Pmlog({"export", log.path(), "--format", "jsonl", "--flag", "Event Id", "135"});
  ASSERT_EQ(jsonl.exitCode, 0) << jsonl.err;
  EXPECT_NE(jsonl.out.find("\"dateTime\":\"2023-11-15T"), std::string::npos);
  EXPECT_EQ(jsonl.out.find("1970-"), std::string::npos);
}

TEST(PmlogDemoTest, DefaultsToFiveThousandRecords) {
  const TempLogFile log("demo.pmlog");
  ASSERT_EQ(Demo({"--out", log.path()}).exitCode, 0);
  EXPECT_EQ(Pmlog({"info", log.path()}).out, "records: 5000\ntime-base: -3600\n");
}

TEST(PmlogDemoTest, RejectsBadArguments) {
  const TempLogFile log("demo.pmlog");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{},
        {"--records", "5"},
        {"--out"},
        {"--out", log.path(), "--records", "-5"},
        {"--out", log.path(), "--records", "5", "--size-mib", "1"},
        {"--out", log.path(), "--encoding", "utf-16"},
        {"--out", log.path(), "--encoding"},
        {"--bogus"}}) {
    // Each of these argument lists must give exit 2 and the usage text, because an option is
    // missing, unknown, conflicting or out of range.
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProcessResult r = Demo(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Usage: pmlog-demo"), std::string::npos);
  }
  // None of the rejected runs may have created the output file.
  EXPECT_FALSE(std::filesystem::exists(log.path()));
  // Failing to write is a runtime error (exit 1), not a usage error, and stderr carries the
  // system's reason.
  const ProcessResult unwritable = Demo({"--out", log.directory() + "/no/such/dir.pmlog"});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace pelmora::test
