// Logs that together hold more records than one list can number. POSIX only: the logs are
// sparse files of hundreds of gigabytes, which a Windows file system would have to allocate.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

TEST(LogSetLimit, LogsThatTogetherPassTheRecordNumbersAreRefused) {
  // Two logs of 2^31 + 1 records each, holes but for record 0: one record too many for the
  // flags' 32-bit numbers.
  TempLogFile first("first.pmlog");
  TempLogFile second("second.pmlog");
  const uint64_t size = ((uint64_t{1} << 31) + 1) * sizeof(LogRecord);
  for (const TempLogFile* log : {&first, &second}) {
    log->WriteRecords({MakeRecord(1, 1)});
    log->Resize(size);
  }
  TempLogFile small("small.pmlog");
  small.WriteRecords({MakeRecord(1, 1), MakeRecord(2, 2)});
  LogSession session;
  ASSERT_EQ(session.Open(small.path()).outcome, OpenOutcome::kLoaded);

  const OpenResult refused = session.OpenLogs({first.path(), second.path()});
  EXPECT_EQ(refused.outcome, OpenOutcome::kFailed);
  EXPECT_NE(refused.reason.find("records together; at most"), std::string::npos) << refused.reason;
  EXPECT_EQ(session.Title(), "small.pmlog PelmoraLog");
  EXPECT_EQ(session.RowCount(), 2u);
}

// A folder's next log that would take the list past the numbers is said, and the list stays.
TEST(LogSetLimit, ANewLogThatWouldPassTheRecordNumbersDoesNotJoin) {
  TempLogFile big("big.pmlog");
  big.WriteRecords({MakeRecord(1, 1)});
  big.Resize((kMaxRecordCount - 1) * sizeof(LogRecord));
  LogSession session;
  ASSERT_EQ(session.OpenLogs({big.directory()}).outcome, OpenOutcome::kLoaded);
  ASSERT_EQ(session.RowCount(), kMaxRecordCount - 1);

  const std::string path = big.directory() + "/next.pmlog";
  const std::vector<LogRecord> records{MakeRecord(100, 2), MakeRecord(101, 2)};
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(records.data(), sizeof(LogRecord), records.size(), file), records.size());
  std::fclose(file);

  const LiveUpdate look = session.Refresh();
  EXPECT_FALSE(look.logJoined);
  EXPECT_FALSE(session.SeveralLogs());
  EXPECT_EQ(session.RowCount(), kMaxRecordCount - 1);
  // The largest number is grouped as the locale groups digits.
  const std::string notice = session.LiveNotice();
  EXPECT_EQ(notice.find("next.pmlog appeared in the folder; with its 2 records the list would hold "
                        "more than 4"),
            0u)
      << notice;
  EXPECT_NE(notice.find("295, the most one list can number."), std::string::npos) << notice;
}

}  // namespace
}  // namespace pelmora
