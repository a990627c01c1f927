/*
 * Checks the stats command of pmlog: counts per field value ordered by count and then by value,
 * counts over flags read back from a saved flag file, time buckets, rejected options, and a
 * cross-check against the CSV export. A small RFC 4180 reader splits both the export and the stats
 * CSV into fields. The cross-check counts each key's values itself from the export rows and
 * compares that map with the rows stats printed. It runs once under LC_ALL=C and once under
 * LC_ALL=C.UTF-8, both with TZ=UTC, so the counts must come out the same in either locale.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/pmlog_fixture.h"

namespace pelmora::test {
namespace {

// The fields of one RFC 4180 record starting at `at`, which moves past its CR LF.
std::vector<std::string> NextCsvRecord(const std::string& text, std::size_t& at) {
  // Starts with one empty field, so an empty record, or one with no comma, still yields exactly
  // one field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one quote character (a""b reads as a"b); any
      // other quote closes the quoted part.
      if (c == '"' && at < text.size() && text[at] == '"') {
        fields.back().push_back('"');
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back().push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\r' && at < text.size() && text[at] == '\n') {
      ++at;
      break;
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::size_t at = 0;
  // The first record is the header row and is dropped, so the result holds data rows only.
  NextCsvRecord(text, at);  // the header
  while (at < text.size()) {
    records.push_back(NextCsvRecord(text, at));
  }
  return records;
}

std::string FirstWord(const std::string& description) {
  // Only spaces separate words: "  Spam, rejected" gives "Spam,", the comma kept. All spaces or
  // empty gives an empty word.
  const std::size_t start = description.find_first_not_of(' ');
  if (start == std::string::npos) {
    return {};
  }
  const std::size_t end = description.find(' ', start);
  return description.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(PmlogTest, StatsCountsByFieldMostFrequentFirstThenByValue) {
  ExpectOutput({"stats", path(), "--by", "event"}, "2\t135\n1\t3\n1\t136\n");
  ExpectOutput({"stats", path(), "--by", "Event Id", "--top", "1"}, "2\t135\n");
  // Every thread occurs once, so the ties are ordered by numeric value, and the most negative
  // 32-bit value comes first.
  ExpectOutput({"stats", path(), "--by", "thread", "--format", "jsonl"},
               "{\"count\":1,\"value\":-2147483648}\n{\"count\":1,\"value\":-1}\n"
               "{\"count\":1,\"value\":7}\n{\"count\":1,\"value\":12}\n");
  ExpectOutput({"stats", path(), "--by", "ip", "--format", "csv", "--top", "2"},
               "Count,Value\r\n1,\"10.0.0.1\"\r\n1,\"10.1.2.3\"\r\n");
  // Over the flagged records only: "Spam, rejected" and "SPAM deleted".
  ExpectOutput({"stats", path(), "--flag", "Description", "spam", "--by", "word"},
               "1\tSPAM\n1\tSpam,\n");
  // --invert turns the spam flags over, so the words come from the other records.
  ExpectOutput({"stats", path(), "--by", "word", "--flag", "Description", "spam", "--invert"},
               "1\tno\n1\tx\n");
}

TEST_F(PmlogTest, StatsCountsTheFlagsAFlagFileSaved) {
  const std::string saved = log_.directory() + "/event135.pmflags";
  const ProcessResult save = Pmlog({"flag", path(), "Event Id", "135", "--save-flags", saved});
  ASSERT_EQ(save.exitCode, 0) << save.err;
  // Only the flags saved for Event 135 are counted, one per address.
  ExpectOutput({"stats", path(), "--flags", saved, "--by", "ip"}, "1\t10.0.0.1\n1\t10.1.2.3\n");
  ExpectOutput({"stats", path(), "--flags", saved, "--unflag", "IP Address", "10.0", "--by", "ip"},
               "1\t10.1.2.3\n");
}

TEST_F(PmlogTest, StatsCountsByTimeBucketInTimeOrder) {
  ExpectOutput({"stats", path(), "--by", "hour"},
               "2\t1970-01-01T00:00:00\n1\t1970-01-01T01:00:00\n1\t1970-01-01T23:00:00\n");
  ExpectOutput({"stats", path(), "--by", "day", "--format", "csv"},
               "Count,Start\r\n4,\"1970-01-01T00:00:00\"\r\n");
  ExpectOutput({"stats", path(), "--by", "minute", "--flag", "Event Id", "135"},
               "2\t1970-01-01T00:00:00\n");
}

TEST_F(PmlogTest, StatsRejectsWhatItCannotCountBy) {
  // Each case lacks --by or gives an unknown key, a --top of 0 or an unknown format; each must
  // exit 2 with nothing on stdout.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"stats", path()},
        {"stats", path(), "--by", "week"},
        {"stats", path(), "--by", "ip", "--top", "0"},
        {"stats", path(), "--by", "ip", "--format", "csv-spreadsheet"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("pmlog: "), std::string::npos);
  }
}

// Every key's counts over a demo log of mostly non-ASCII text equal the counts of the same
// values in the CSV export, which renders each record on its own: two roads to one answer.
TEST(PmlogStatsAgainstExport, EveryKeyCountsWhatTheExportHolds) {
  const TempLogFile log;
  const ProcessResult demo = RunProcess(
      PMLOG_DEMO_PATH, {"--out", log.path(), "--records", "20000", "--mostly-non-ascii"});
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  // A locale could change how non-ASCII text splits into words, so both runs must agree with the
  // export.
  for (const std::string& environment : {std::string("LC_ALL=C"), std::string("LC_ALL=C.UTF-8")}) {
    ProcessOptions options;
    options.environment = {"TZ=UTC", environment};
    const ProcessResult exported = Pmlog({"export", log.path(), "--format", "csv"}, options);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::vector<std::vector<std::string>> records = CsvRecords(exported.out);
    ASSERT_EQ(records.size(), 20000u);
    struct Key {
      const char* name;
      std::size_t column;
      std::size_t prefix;  // of the DateTime for a time bucket; 0 for the whole field
    };
    // Column numbers are export CSV positions: 1 is DateTime and 3 to 8 are Thread to Description.
    // A prefix of 16, 13 or 10 keeps the DateTime up to the minute, hour or day.
    for (const Key& key : {Key{"thread", 3, 0}, Key{"object", 4, 0}, Key{"event", 5, 0},
                           Key{"ip", 6, 0}, Key{"messageid", 7, 0}, Key{"word", 8, 0},
                           Key{"minute", 1, 16}, Key{"hour", 1, 13}, Key{"day", 1, 10}}) {
      SCOPED_TRACE(std::string(key.name) + " " + environment);
      std::map<std::string, uint64_t> expected;
      for (const std::vector<std::string>& record : records) {
        // Export rows of one log have nine fields, with no Log column.
        ASSERT_EQ(record.size(), 9u);
        const std::string& field = record[key.column];
        std::string value = key.column == 8 ? FirstWord(field) : field;
        // For example, prefix 13 on "1970-01-01T05:42:17" keeps "1970-01-01T05" and appends
        // ":00:00".
        if (key.prefix != 0) {
          // The bucket's start: the DateTime cut to the bucket, the rest of it zero.
          value =
              field.substr(0, key.prefix) + std::string("0000-00-00T00:00:00").substr(key.prefix);
        }
        ++expected[value];
      }
      const ProcessResult stats =
          Pmlog({"stats", log.path(), "--by", key.name, "--format", "csv"}, options);
      ASSERT_EQ(stats.exitCode, 0) << stats.err;
      std::map<std::string, uint64_t> counted;
      for (const std::vector<std::string>& row : CsvRecords(stats.out)) {
        ASSERT_EQ(row.size(), 2u);
        // emplace fails on a repeated value, so stats must print each value only once.
        EXPECT_TRUE(counted.emplace(row[1], std::stoull(row[0])).second) << row[1];
      }
      EXPECT_EQ(counted, expected);
    }
  }
}

}  // namespace
}  // namespace pelmora::test
