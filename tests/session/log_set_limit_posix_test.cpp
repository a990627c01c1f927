// Logs that together hold more records than one list can number. POSIX only: the logs are
// sparse files of hundreds of gigabytes, which a Windows file system would have to allocate.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pelmora
