// Notes and a log that another program cuts short or rewrites in place (Windows does not let a
// mapped file be cut).

#include <gtest/gtest.h>

#include <vector>

#include "logmodel/log_file_support.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

std::vector<LogRecord> Records(uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(MakeRecord(i, 1, 2, 100, "10.0.0.1", "msg", "Ωμέγα"));
  }
  return records;
}

TEST(NotesPosixTest, ACutDropsTheNotesPastTheNewEndAndReloadKeepsTheRest) {
  TempLogFile log{"κομμένο.pmlog"};
  log.WriteRecords(Records(1300));
  WindowSession window;
  ASSERT_FALSE(window.Open(log.path()).refused);
  const auto noteOf = [&window](uint32_t row) { return window.Session().Rows().RowNote(row); };
  ASSERT_TRUE(window.SetNote(10, "stays").result);
  ASSERT_TRUE(window.SetNote(1200, "goes").result);
  log.Resize(1000 * kRecordSize);
  ASSERT_FALSE(window.LiveLook().refused);
  EXPECT_EQ(window.Session().Notes().Count(), 1u);
  EXPECT_EQ(*noteOf(10), "stays");

  ASSERT_FALSE(window.Reload(0, {}).refused);
  ASSERT_EQ(window.Session().Notes().Count(), 1u);
  EXPECT_EQ(*noteOf(10), "stays");

  // A log replaced by another (another first record) has other records under those numbers.
  std::vector<LogRecord> rotated = Records(1000);
  rotated[0] = MakeRecord(999999, 5, 5, 5, "", "", "new day");
  log.WriteRecords(rotated);
  ASSERT_FALSE(window.Reload(0, {}).refused);
  EXPECT_TRUE(window.Session().Notes().Empty());
}

}  // namespace
}  // namespace pelmora
