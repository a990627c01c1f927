#include "logmodel/log_timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;
using Place = LogTimeline::Place;

// Logs whose record 0 says time base 0 ("x"), so a record's instant is its Time less the zone's
// bias, the same for every log of a test.
class Logs {
 public:
  void Add(const std::vector<uint32_t>& times) {
    files_.push_back(
        std::make_unique<TempLogFile>("log" + std::to_string(files_.size()) + ".pmlog"));
    std::vector<LogRecord> records;
    for (std::size_t i = 0; i < times.size(); ++i) {
      // The thread says which log and the object which record, to check places by content.
      records.push_back(MakeRecord(times[i], static_cast<int32_t>(files_.size() - 1),
                                   static_cast<int32_t>(i), 0, "", "", "x"));
    }
    files_.back()->WriteRecords(records);
    logs_.push_back(std::make_unique<OpenLog>());
    ASSERT_TRUE(logs_.back()->LoadRecords(files_.back()->path().c_str()));
  }
  std::vector<const OpenLog*> Pointers() const {
    std::vector<const OpenLog*> pointers;
    for (const auto& log : logs_) {
      pointers.push_back(log.get());
    }
    return pointers;
  }
  const OpenLog& Log(std::size_t i) const { return *logs_[i]; }

 private:
  std::vector<std::unique_ptr<TempLogFile>> files_;
  std::vector<std::unique_ptr<OpenLog>> logs_;
};

std::vector<Place> Walk(const LogTimeline& timeline, uint64_t from = 0) {
  std::vector<Place> places;
  timeline.ForEachRun(from, [&places](const LogTimeline::Run& run) {
    for (uint64_t i = 0; i < run.count; ++i) {
      places.push_back({run.log, static_cast<uint32_t>(run.firstRecord + i)});
    }
    return true;
  });
  return places;
}

// Every position's place by At equals the walk's, and the walk from any position is the tail.
void ExpectConsistent(const LogTimeline& timeline) {
  const std::vector<Place> all = Walk(timeline);
  ASSERT_EQ(all.size(), timeline.Size());
  for (uint64_t p = 0; p < all.size(); ++p) {
    ASSERT_EQ(timeline.At(p), all[p]) << p;
  }
  EXPECT_FALSE(timeline.At(timeline.Size()).has_value());
  const uint64_t middle = all.size() / 2;
  EXPECT_EQ(Walk(timeline, middle), std::vector<Place>(all.begin() + middle, all.end()));
}

TEST(LogTimeline, RotatedLogsAreLaidEndToEndInTimeOrderWhateverTheOrderNamed) {
  Logs logs;
  logs.Add({200, 201, 205});       // named first, but later
  logs.Add({100, 150, 150, 199});  // the earlier day
  logs.Add({});                    // empty: no place
  LogTimeline timeline;
  ASSERT_EQ(timeline.Build(logs.Pointers(), {}), LogTimeline::BuildOutcome::kDone);
  EXPECT_EQ(Walk(timeline),
            (std::vector<Place>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 0}, {0, 1}, {0, 2}}));
  ExpectConsistent(timeline);
  EXPECT_LT(timeline.MemoryBytes(), 256u);

  // The later log ends the list: records it gains follow at the end.
  ASSERT_EQ(timeline.LastLog(), 0u);
  EXPECT_FALSE(timeline.ExtendLastLog(2, 2));  // not where the log's records end
  EXPECT_TRUE(timeline.ExtendLastLog(3, 2));
  EXPECT_EQ(timeline.Size(), 9u);
  EXPECT_EQ(timeline.At(8), (Place{0, 4}));
  ExpectConsistent(timeline);

  // Interleaved logs end no list with one log of theirs.
  Logs overlapping;
  overlapping.Add({1, 3});
  overlapping.Add({2, 4});
  ASSERT_EQ(timeline.Build(overlapping.Pointers(), {}), LogTimeline::BuildOutcome::kDone);
  EXPECT_EQ(timeline.LastLog(), std::nullopt);
}

TEST(LogTimeline, OverlappingLogsInterleaveByInstantTiesInNamingOrder) {
  Logs logs;
  logs.Add({10, 20, 20, 30, 40});
  logs.Add({5, 20, 25, 40, 50});
  LogTimeline timeline;
  ASSERT_EQ(timeline.Build(logs.Pointers(), {}), LogTimeline::BuildOutcome::kDone);
  EXPECT_EQ(Walk(timeline),
            (std::vector<Place>{
                {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}}));
  ExpectConsistent(timeline);
}

TEST(LogTimeline, ALogStartingWhereAnotherEndsFollowsItOrInterleavesByName) {
  Logs after;
  after.Add({1, 2, 3});
  after.Add({3, 4});  // named later: its record at 3 comes after the first log's
  LogTimeline timeline;
  ASSERT_EQ(timeline.Build(after.Pointers(), {}), LogTimeline::BuildOutcome::kDone);
  EXPECT_EQ(Walk(timeline), (std::vector<Place>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));

  Logs before;
  before.Add({3, 4});  // named first: its record at 3 comes before the other log's
  before.Add({1, 2, 3});
  ASSERT_EQ(timeline.Build(before.Pointers(), {}), LogTimeline::BuildOutcome::kDone);
  EXPECT_EQ(Walk(timeline), (std::vector<Place>{{1, 0}, {1, 1}, {0, 0}, {1, 2}, {0, 1}}));
  ExpectConsistent(timeline);
}

// The next daily log joins the end without a new layout: nothing before it moves, it grows the
// list from then on, and a layout made afresh (F5) lays the logs out the same way.
TEST(LogTimeline, ALogAppendedAfterTheEndKeepsEveryPlaceAndLaterGrows) {
  Logs logs;
  logs.Add({1, 3, 5});
  logs.Add({2, 4});  // interleaved with the first: the timeline ends in no single log
  logs.Add({5, 6, 7});
  const std::vector<const OpenLog*> all = logs.Pointers();
  LogTimeline timeline;
  ASSERT_EQ(timeline.Build({all[0], all[1]}, {}), LogTimeline::BuildOutcome::kDone);
  const std::vector<Place> before = Walk(timeline);
  ASSERT_EQ(timeline.LastLog(), std::nullopt);

  ASSERT_TRUE(timeline.AppendLog(2, 2));  // its third record is still being written
  std::vector<Place> expected = before;
  expected.insert(expected.end(), {{2, 0}, {2, 1}});
  EXPECT_EQ(Walk(timeline), expected);
  EXPECT_EQ(timeline.LastLog(), 2u);
  EXPECT_TRUE(timeline.ExtendLastLog(2, 1));
  ExpectConsistent(timeline);

  LogTimeline fresh;
  ASSERT_EQ(fresh.Build(all, {}), LogTimeline::BuildOutcome::kDone);
  EXPECT_EQ(Walk(fresh), Walk(timeline));

  // A log without records takes no place; a log the runs cannot name is refused.
  EXPECT_TRUE(timeline.AppendLog(3, 0));
  EXPECT_EQ(timeline.LastLog(), 2u);
  EXPECT_FALSE(timeline.AppendLog(LogTimeline::kMaxLogs, 1));
  EXPECT_EQ(timeline.Size(), 8u);

  // One log, laid out by appending it to nothing, is that log's records.
  LogTimeline one;
  ASSERT_TRUE(one.AppendLog(0, 3));
  EXPECT_EQ(Walk(one), (std::vector<Place>{{0, 0}, {0, 1}, {0, 2}}));
}

// Two logs that alternate record by record: the worst case of the layout's memory, and many
// checkpoints to find places through.
TEST(LogTimeline, LogsThatAlternateEveryRecordCostAtMostFourBytesARecord) {
  std::vector<uint32_t> even;
  std::vector<uint32_t> odd;
  for (uint32_t i = 0; i < 20000; ++i) {
    even.push_back(1000 + 2 * i);
    odd.push_back(1001 + 2 * i);
  }
  // A long stretch of one log, longer than one run can hold.
  for (uint32_t i = 0; i < 70000; ++i) {
    odd.push_back(100000 + i / 1000);
  }
  Logs logs;
  logs.Add(even);
  logs.Add(odd);
  LogTimeline timeline;
  uint64_t reported = 0;
  ASSERT_EQ(timeline.Build(logs.Pointers(),
                           [&reported](uint64_t done, uint64_t) {
                             reported = done;
                             return true;
                           }),
            LogTimeline::BuildOutcome::kDone);
  EXPECT_GT(reported, 0u);
  ASSERT_EQ(timeline.Size(), 110000u);
  EXPECT_LE(timeline.MemoryBytes(), 4u * 40000 + 1024);
  EXPECT_EQ(timeline.At(0), (Place{0, 0}));
  EXPECT_EQ(timeline.At(1), (Place{1, 0}));
  EXPECT_EQ(timeline.At(39999), (Place{1, 19999}));
  EXPECT_EQ(timeline.At(40000 + 65535), (Place{1, 20000 + 65535}));
  EXPECT_EQ(timeline.At(109999), (Place{1, 89999}));
  ExpectConsistent(timeline);
  // The record at a place is the one the log holds there.
  const Place place = *timeline.At(12345);
  EXPECT_EQ(logs.Log(place.log).Records()[place.record].object, static_cast<int32_t>(place.record));
}

TEST(LogTimeline, ACancelledInterleavingLeavesNoTimelineAndTooManyLogsAreRefused) {
  std::vector<uint32_t> a(70000);
  std::vector<uint32_t> b(70000);
  for (uint32_t i = 0; i < 70000; ++i) {
    a[i] = 2 * i;
    b[i] = 2 * i + 1;
  }
  Logs logs;
  logs.Add(a);
  logs.Add(b);
  LogTimeline timeline;
  EXPECT_EQ(timeline.Build(logs.Pointers(), [](uint64_t, uint64_t) { return false; }),
            LogTimeline::BuildOutcome::kCancelled);
  EXPECT_EQ(timeline.Size(), 0u);

  const std::vector<const OpenLog*> many(LogTimeline::kMaxLogs + 1, &logs.Log(0));
  EXPECT_EQ(timeline.Build(many, {}), LogTimeline::BuildOutcome::kTooManyLogs);
}

}  // namespace
}  // namespace pelmora
