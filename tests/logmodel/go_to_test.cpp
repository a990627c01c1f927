/*
 * Tests how typed go-to text becomes a record number, a time of day or a date, then the search for
 * the first record whose Time is at or after an instant, and then GoToRecordOrTime, which joins
 * the two. TimedLog writes records carrying the given Time values to a temporary file and loads
 * them into an OpenLog, and each search runs against that log. The time tests set a scoped time
 * zone, because the local clock decides which instant a typed time names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "logmodel/go_to.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;
using Kind = GoToTarget::Kind;
using Outcome = TimeSearchResult::Outcome;

// Used as the first record's Time so that, under UTC, a log with a record every minute runs past
// midnight into July 4.
constexpr uint32_t kJuly3At2200 = 1720044000;  // 2024-07-03 22:00:00 UTC

// A log whose records carry these Time values, loaded.
class TimedLog {
 public:
  // Record i gets times[i] and zeros everywhere else. A load failure is kept in loaded_ rather
  // than thrown, so each test can stop with ASSERT_TRUE(loaded()).
  explicit TimedLog(const std::vector<uint32_t>& times) {
    std::vector<LogRecord> records;
    records.reserve(times.size());
    for (const uint32_t time : times) {
      records.push_back(MakeRecord(time));
    }
    file_.WriteRecords(records);
    loaded_ = log_.LoadRecords(file_.path().c_str());
  }
  const OpenLog& log() const { return log_; }
  bool loaded() const { return loaded_; }

 private:
  // Declared before log_, so it is built first and destroyed last: the log is closed before the
  // directory holding its file is removed.
  TempLogFile file_;
  OpenLog log_;
  bool loaded_ = false;
};

// Gives count values spaced by step, for example Ascending(1000, 3, 2) is {1000, 1002, 1004}; a
// count of 0 gives an empty list.
std::vector<uint32_t> Ascending(uint32_t from, uint32_t count, uint32_t step) {
  std::vector<uint32_t> times;
  for (uint32_t i = 0; i < count; ++i) {
    times.push_back(from + i * step);
  }
  return times;
}

// Grouping marks (comma, dot, space, apostrophe), a leading '#' and surrounding whitespace are all
// read as the same number 1204.
TEST(ParseGoToTarget, ReadsRecordNumbersInTheWaysTheyAreWritten) {
  for (const char* text : {"1204", "1,204", "#1204", "  1204\t", "1.204", "1 204", "1'204"}) {
    const std::optional<GoToTarget> target = ParseGoToTarget(text);
    ASSERT_TRUE(target) << text;
    EXPECT_EQ(target->kind, Kind::kRecord) << text;
    EXPECT_EQ(target->record, 1204u) << text;
  }
  EXPECT_EQ(ParseGoToTarget("0")->record, 0u);
  // A number too large for 64 bits gives UINT64_MAX rather than failing to parse.
  EXPECT_EQ(ParseGoToTarget("99999999999999999999999")->record, UINT64_MAX);
}

// A time without seconds has second 0, and a date alone means midnight. Either a space or 'T' may
// come between date and time, and a one-digit day is accepted.
TEST(ParseGoToTarget, ReadsTimesOfDayAndDates) {
  const std::optional<GoToTarget> short_time = ParseGoToTarget("9:05");
  ASSERT_TRUE(short_time);
  EXPECT_EQ(short_time->kind, Kind::kTimeOfDay);
  EXPECT_EQ(short_time->moment.hour, 9);
  EXPECT_EQ(short_time->moment.minute, 5);
  EXPECT_EQ(short_time->moment.second, 0);

  const std::optional<GoToTarget> time = ParseGoToTarget("23:59:58");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->moment.second, 58);

  for (const char* text : {"2026-12-08 14:30:05", "2026-12-08T14:30:05", " 2026-12-8 14:30:05 "}) {
    const std::optional<GoToTarget> target = ParseGoToTarget(text);
    ASSERT_TRUE(target) << text;
    EXPECT_EQ(target->kind, Kind::kDateTime);
    EXPECT_EQ(target->moment, (LocalDateTime{2026, 12, 8, 14, 30, 5})) << text;
  }
  // 2024 is a leap year, so February 29 is accepted here while 2023-02-29 is rejected below.
  EXPECT_EQ(ParseGoToTarget("2024-02-29")->moment, (LocalDateTime{2024, 2, 29, 0, 0, 0}));
}

// Rejected cases include dangling separators, signs, hours, minutes or seconds out of range,
// one-digit minutes, dates that do not exist, two-digit years and trailing text.
TEST(ParseGoToTarget, RejectsWhatIsNeitherRecordNorTime) {
  for (const char* text : {"",
                           " ",
                           "abc",
                           "12a",
                           "-5",
                           "#",
                           "1,",
                           ",1",
                           "25:00",
                           "12:60",
                           "12:30:60",
                           "12:3",
                           "12:",
                           ":30",
                           "2026-13-01",
                           "2026-02-30",
                           "2023-02-29",
                           "2026-12-08 24:00",
                           "2026-12-08x12:00",
                           "26-12-08",
                           "2026-12-08 12:00 extra"}) {
    EXPECT_FALSE(ParseGoToTarget(text)) << '"' << text << '"';
  }
}

// Record i holds 1000 + 2i, so an odd target falls between two records and must land on the later
// one. The probe bound is the first and last records plus 17 halvings, since 2^17 is the first
// power of two above 100000.
TEST(FindFirstRecordAtOrAfter, BinarySearchOnAnOrderedLog) {
  const TimedLog timed(Ascending(1000, 100000, 2));
  ASSERT_TRUE(timed.loaded());
  const OpenLog& log = timed.log();

  TimeSearchResult exact = FindFirstRecordAtOrAfter(log, 1000 + 2 * 4321, {});
  EXPECT_EQ(exact.outcome, Outcome::kFound);
  EXPECT_EQ(exact.record, 4321u);
  EXPECT_FALSE(exact.readEveryRecord);
  EXPECT_LE(exact.probes, 2u + 17u);  // first, last and log2(100000) probes

  EXPECT_EQ(FindFirstRecordAtOrAfter(log, 1000 + 2 * 4321 - 1, {}).record, 4321u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(log, 0, {}).record, 0u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(log, 1000, {}).record, 0u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(log, 1001, {}).record, 1u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(log, 1000 + 2 * 99999, {}).record, 99999u);
  // The last Time is 1000 + 2 * 99999; one more second lies past every record.
  EXPECT_EQ(FindFirstRecordAtOrAfter(log, 1000 + 2 * 99999 + 1, {}).outcome, Outcome::kNone);
}

// Target 6 falls between the 5s and the 7s and lands on record 3, the first 7. Target 7 also gives
// 3, not a later equal record.
TEST(FindFirstRecordAtOrAfter, FindsTheFirstOfEqualTimes) {
  const TimedLog timed({5, 5, 5, 7, 7, 7, 7, 9, 9, 12});
  ASSERT_TRUE(timed.loaded());
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 5, {}).record, 0u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 6, {}).record, 3u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 7, {}).record, 3u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 8, {}).record, 7u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 12, {}).record, 9u);
  const TimedLog single({40});
  EXPECT_EQ(FindFirstRecordAtOrAfter(single.log(), 40, {}).record, 0u);
  EXPECT_EQ(FindFirstRecordAtOrAfter(single.log(), 41, {}).outcome, Outcome::kNone);
}

TEST(FindFirstRecordAtOrAfter, ClockSetBackIsFoundAndEveryRecordRead) {
  // The server's clock went back: 100..199, then 0..99. Binary search over this would answer a
  // record of the second stretch; the first record at or after 150 in the file is record 50.
  std::vector<uint32_t> times = Ascending(100, 100, 1);
  const std::vector<uint32_t> after = Ascending(0, 100, 1);
  times.insert(times.end(), after.begin(), after.end());
  const TimedLog timed(times);
  // Records 0..99 hold 100..199, so the first Time at or after 150 in file order is record 50.
  const TimeSearchResult found = FindFirstRecordAtOrAfter(timed.log(), 150, {});
  EXPECT_EQ(found.outcome, Outcome::kFound);
  EXPECT_EQ(found.record, 50u);
  EXPECT_TRUE(found.readEveryRecord);
  // Even the full scan finds nothing at or after 500, because the largest Time is 199.
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 500, {}).outcome, Outcome::kNone);
}

TEST(FindFirstRecordAtOrAfter, DipInTheMiddleSeenByAProbe) {
  // 1000..1999, a stretch of zeros in the middle, 2000..2999: the first probe lands in the dip.
  std::vector<uint32_t> times = Ascending(1000, 1000, 1);
  times.insert(times.end(), 1000, 0);
  const std::vector<uint32_t> after = Ascending(2000, 1000, 1);
  times.insert(times.end(), after.begin(), after.end());
  const TimedLog timed(times);
  const TimeSearchResult found = FindFirstRecordAtOrAfter(timed.log(), 1500, {});
  // Record 500 is in the first stretch and holds exactly 1500.
  EXPECT_EQ(found.record, 500u);
  EXPECT_TRUE(found.readEveryRecord);
}

TEST(FindFirstRecordAtOrAfter, AnUnseenBackwardStepStillGivesACrossing) {
  // A step back that no probe touches cannot be seen in log2(n) reads; the answer is still a
  // record at or after the time whose predecessor is earlier.
  std::vector<uint32_t> times = Ascending(0, 1000, 10);
  // Record i holds 10i except record 1, so file order crosses 5000 at record 1 (9000) and again at
  // record 500 (5000, after 4990). The checks below accept either crossing.
  times[1] = 9000;  // record 1 is "late", records 2.. go back
  const TimedLog timed(times);
  const TimeSearchResult found = FindFirstRecordAtOrAfter(timed.log(), 5000, {});
  ASSERT_EQ(found.outcome, Outcome::kFound);
  EXPECT_GE(timed.log().Records()[found.record].time, 5000u);
  EXPECT_LT(timed.log().Records()[found.record - 1].time, 5000u);
}

TEST(FindFirstRecordAtOrAfter, ScanReportsProgressAndCanBeCancelled) {
  // 100000.., then 0..: out of order, so any search past the first record reads front to back.
  std::vector<uint32_t> times = Ascending(100000, 5000, 1);
  const std::vector<uint32_t> after = Ascending(0, 5000, 1);
  times.insert(times.end(), after.begin(), after.end());
  const TimedLog timed(times);
  uint64_t reports = 0;
  const TimeSearchResult cancelled =
      FindFirstRecordAtOrAfter(timed.log(), 200000, [&reports](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, 10000u);
        EXPECT_LE(done, total);
        return ++reports < 2;
      });
  EXPECT_EQ(cancelled.outcome, Outcome::kCancelled);
  EXPECT_EQ(reports, 2u);

  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 200000, {}).outcome, Outcome::kNone);
  // Record 0 already holds 100000, which is at or after 4999.
  EXPECT_EQ(FindFirstRecordAtOrAfter(timed.log(), 4999, {}).record, 0u);
  // Records 0..4999 hold 100000..104999, so 104999 is record 4999.
  const TimeSearchResult scanned = FindFirstRecordAtOrAfter(timed.log(), 104999, {});
  EXPECT_EQ(scanned.record, 4999u);
  EXPECT_TRUE(scanned.readEveryRecord);
}

TEST(GoToRecordOrTime, RecordNumbers) {
  const TimedLog timed(Ascending(0, 10, 1));
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "7", {}).record, 7u);
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "7", {}).outcome, GoToOutcome::kFound);
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "0", {}).record, 0u);
  // Record numbers are zero-based indexes, so "10" is one past the last record of this ten-record
  // log, and 2^32 is past any record.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "10", {}).outcome, GoToOutcome::kNoSuchRecord);
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "4294967296", {}).outcome, GoToOutcome::kNoSuchRecord);
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "soon", {}).outcome, GoToOutcome::kNotUnderstood);

  const OpenLog nothing;
  // A default OpenLog has nothing loaded: text that parses reports kNothingLoaded, while text that
  // does not parse reports kNotUnderstood first.
  EXPECT_EQ(GoToRecordOrTime(nothing, "1", {}).outcome, GoToOutcome::kNothingLoaded);
  EXPECT_EQ(GoToRecordOrTime(nothing, "12:00", {}).outcome, GoToOutcome::kNothingLoaded);
  EXPECT_EQ(GoToRecordOrTime(nothing, "what", {}).outcome, GoToOutcome::kNotUnderstood);
}

TEST(GoToRecordOrTime, TimeOfDayInALogThatRunsPastMidnight) {
  ScopedTimeZone utc("UTC");
  // 22:00 on July 3 to 06:00 on July 4, a record every minute.
  const TimedLog timed(Ascending(kJuly3At2200, 8 * 60 + 1, 60));
  ASSERT_TRUE(timed.loaded());
  // Asserted so that the Times below are compared as plain UTC, without a time-base shift.
  ASSERT_EQ(timed.log().TimeBase(), 0);
  // 23:00 is 60 minutes after the first record at 22:00, so it is record 60. 23:00:01 falls
  // between minutes and lands on record 61.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "23:00", {}).record, 60u);
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "23:00:01", {}).record, 61u);
  // 03:00 on July 3 comes before the log, while 03:00 on July 4 is five hours after 22:00 and
  // falls inside it, so the answer is record 300.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "03:00", {}).record, 5u * 60);  // the next morning
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "2024-07-04 03:00", {}).record, 5u * 60);
  // Midnight is two hours after 22:00, which is record 120.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "2024-07-04T00:00:00", {}).record, 2u * 60);
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "2024-07-03", {}).record, 0u);
  // July 5 midnight is after the last record, 06:00 on July 4.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "2024-07-05", {}).outcome,
            GoToOutcome::kNoRecordAtOrAfter);
  // 12:00 the next day is past the log: 12:00 on the first date, before its first record.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "12:00", {}).record, 0u);
  // 21:00 on the first date lies before the first record: the first record is at or after it.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "21:00", {}).record, 0u);
}

TEST(GoToRecordOrTime, TimeOfDayWithinOneDay) {
  ScopedTimeZone utc("UTC");
  const uint32_t july4 = kJuly3At2200 + 2 * 3600;
  // July 4 midnight is two hours after kJuly3At2200. Record i is at 00:00:05 plus 30i seconds.
  const TimedLog timed(Ascending(july4 + 5, 100, 30));  // 00:00:05 to 00:49:35
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "00:00:00", {}).record, 0u);
  // Record 1 is at 00:00:35, before 00:00:36, and record 2 is at 00:01:05, so the answer is record
  // 2.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "00:00:36", {}).record, 2u);
  // 13:00 on July 4 is after the last record at 00:49:35.
  EXPECT_EQ(GoToRecordOrTime(timed.log(), "13:00", {}).outcome, GoToOutcome::kNoRecordAtOrAfter);
}

TEST(GoToRecordOrTime, TimesAreThoseTheListShowsUnderTheTimeBase) {
  ScopedTimeZone utc("UTC");
  // Record 0 carries the number 3600: the list shows every Time an hour earlier.
  TempLogFile file;
  std::vector<LogRecord> records{MakeRecord(kJuly3At2200, 0, 0, 0, "", "", "abcdefgh 3600")};
  for (uint32_t i = 1; i <= 120; ++i) {
    records.push_back(MakeRecord(kJuly3At2200 + i * 60));
  }
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  ASSERT_EQ(log.FormatRecordTime(log.Records()[0].time), "21:00:00");
  // The Time of record 30 is 22:30 UTC, which the list shows as 21:30. Finding record 30 shows
  // that go-to matches the shown time, not the raw Time.
  const GoToResult found = GoToRecordOrTime(log, "21:30", {});
  ASSERT_EQ(found.outcome, GoToOutcome::kFound);
  EXPECT_EQ(found.record, 30u);
  EXPECT_EQ(log.FormatRecordTime(log.Records()[found.record].time), "21:30:00");
}

}  // namespace
}  // namespace pelmora
