#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "logmodel/export_text.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"
#include "logmodel/record_export.h"
#include "logmodel/record_index_source.h"
#include "logmodel/truncation_guard.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;
using test::TempLogFile;

constexpr uint32_t kRecords = 1000;  // 312,000 bytes: many pages past any truncation point

std::vector<LogRecord> NumberedRecords(uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(MakeRecord(i + 1, static_cast<int32_t>(i + 1), 1, 135, "10.0.0.1", "id",
                                 "record " + std::to_string(i)));
  }
  return records;
}

bool AllZero(const LogRecord& record) {
  static const LogRecord zero = MakeRecord();
  return std::memcmp(&record, &zero, sizeof record) == 0;
}

class TruncationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.WriteRecords(NumberedRecords(kRecords));
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
    ASSERT_EQ(log_.RecordCount(), kRecords);
  }

  ScopedTimeZone utc_{"UTC"};
  TempLogFile file_;
  OpenLog log_;
};

TEST_F(TruncationTest, ReadsOfAVanishedTailGiveZeros) {
  EXPECT_EQ(log_.Records()[kRecords - 1].thread, static_cast<int32_t>(kRecords));
  EXPECT_FALSE(log_.FileShrank());

  constexpr uint32_t kKept = 10;
  file_.Resize(kKept * kRecordSize);

  // Every record is read in full, as an export of the whole file does.
  std::string text;
  for (uint32_t i = 0; i < log_.RecordCount(); ++i) {
    AppendExportLine(text, log_.Records()[i], log_.TimeBase());
  }
  for (uint32_t i = 0; i < kKept; ++i) {
    EXPECT_EQ(log_.Records()[i].thread, static_cast<int32_t>(i + 1));
    EXPECT_EQ(DescriptionText(log_.Records()[i]), "record " + std::to_string(i));
  }
  for (uint32_t i = kKept; i < kRecords; ++i) {
    ASSERT_TRUE(AllZero(log_.Records()[i])) << "record " << i;
  }
  EXPECT_TRUE(log_.FileShrank());
  EXPECT_NE(text.find("00:00:00,  0,  0,  0,  ,  ,  \r\n"), std::string::npos);
  // The count stays as loaded until the file is loaded again.
  EXPECT_EQ(log_.RecordCount(), kRecords);

  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  EXPECT_EQ(log_.RecordCount(), kKept);
  EXPECT_FALSE(log_.FileShrank());
}

// A cut inside a record: the page holding the new end still shows the record's first bytes, the
// rest reads as zeros. The list's row cache and the chunked reads of dump and export give that
// record whole as the zero record, never half of it.
TEST_F(TruncationTest, ARecordCutByTheNewEndReadsAsTheZeroRecord) {
  constexpr uint32_t kCut = 13;  // bytes 4056 to 4367: across the first page boundary
  file_.Resize(uint64_t{kCut} * kRecordSize + 100);

  const LogRecord* before = log_.CachedRecord(kCut - 1);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->thread, static_cast<int32_t>(kCut));
  const LogRecord* cut = log_.CachedRecord(kCut);
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(AllZero(*cut)) << "thread " << cut->thread;
  EXPECT_TRUE(AllZero(*log_.CachedRecord(kRecords - 1)));

  // The chunked read ends at the last whole record; what follows it is no record, only zeros.
  RecordChunkReader reader(log_.File(), log_.Records());
  const RecordChunk chunk = reader.Read(0, 20);
  EXPECT_EQ(chunk.size, kCut);
  EXPECT_EQ(chunk.records[kCut - 1].thread, static_cast<int32_t>(kCut));
  EXPECT_TRUE(AllZero(chunk.records[kCut])) << "thread " << chunk.records[kCut].thread;
  EXPECT_TRUE(reader.SawShortRead());
}

// Cut while an export reads the log: the lines end with the last record the file still holds,
// the result says why, and an export to a file leaves no file behind.
TEST_F(TruncationTest, AnExportCutWhileItReadsEndsAtTheCutAndLeavesNoFile) {
  constexpr uint32_t kKept = 300;
  test::TempLogFile shorter("kept.pmlog");
  shorter.WriteRecords(std::vector<LogRecord>(NumberedRecords(kKept)));
  OpenLog expectedLog;
  ASSERT_TRUE(expectedLog.LoadRecords(shorter.path().c_str()));
  AllRecordsSource keptOnly(kKept);
  std::string expected;
  ASSERT_EQ(ExportRecords(
                expectedLog, keptOnly, ExportFormat::kCopyText,
                [&expected](std::string_view block) { return expected.append(block), true; }, {})
                .outcome,
            ExportOutcome::kDone);

  // The cut comes with the first progress report, before the records are read.
  const ScanProgress cutAtOnce = [this](uint64_t, uint64_t) {
    file_.Resize(uint64_t{kKept} * kRecordSize + 40);
    return true;
  };
  AllRecordsSource all(log_.RecordCount());
  std::string text;
  const ExportResult toText = ExportRecords(
      log_, all, ExportFormat::kCopyText,
      [&text](std::string_view block) { return text.append(block), true; }, cutAtOnce);
  EXPECT_TRUE(toText.logCut);
  EXPECT_EQ(toText.outcome, ExportOutcome::kFailed);
  EXPECT_EQ(toText.records, kKept);
  EXPECT_EQ(text, expected);

  file_.WriteRecords(NumberedRecords(kRecords));
  ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
  const std::string out = file_.directory() + "/out.csv";
  AllRecordsSource again(log_.RecordCount());
  const ExportResult toFile = ExportRecordsToFile(log_, again, ExportFormat::kCsv, out, cutAtOnce);
  EXPECT_TRUE(toFile.logCut);
  EXPECT_EQ(toFile.outcome, ExportOutcome::kFailed);
  EXPECT_EQ(toFile.error, kLogCutWhileReadError);
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A writer empties a record's description again and again while its line is rendered: every
// line is the record as it was at one moment, never a length from one moment and the bytes of
// another (which put NUL bytes into the text).
TEST(ExportLineWhileRewritten, NeverCarriesNulBytes) {
  ScopedTimeZone utc("UTC");
  LogRecord shared = MakeRecord(1, 2, 3, 4, "10.0.0.1", "id", std::string(255, 'x'));
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    char* description = shared.description;
    while (!stop.load(std::memory_order_relaxed)) {
      std::memset(description, 0, LogRecord::kDescriptionWidth);
      std::memset(description, 'x', 255);
    }
  });
  int withNul = 0;
  std::string line;
  for (int i = 0; i < 200000 && withNul == 0; ++i) {
    line.clear();
    AppendExportLine(line, shared, 0);
    withNul += line.find('\0') != std::string::npos;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(withNul, 0);
}

TEST_F(TruncationTest, ReadsFromTheEndFirstAreMendedToo) {
  file_.Resize(0);
  for (uint32_t i = kRecords; i-- > 0;) {
    ASSERT_TRUE(AllZero(log_.Records()[i])) << "record " << i;
  }
  EXPECT_TRUE(log_.FileShrank());
}

TEST_F(TruncationTest, SeveralThreadsMayFaultAtOnce) {
  file_.Resize(kRecordSize);
  constexpr uint32_t kThreads = 4;
  std::vector<uint32_t> nonZero(kThreads, 0);
  std::vector<std::thread> readers;
  for (uint32_t t = 0; t < kThreads; ++t) {
    readers.emplace_back([&, t] {
      // Each thread walks the file from its own starting point, so faults overlap.
      for (uint32_t step = 0; step < kRecords; ++step) {
        const uint32_t i = (step + t * kRecords / kThreads) % kRecords;
        if (i >= 1 && !AllZero(log_.Records()[i])) {
          ++nonZero[t];
        }
      }
    });
  }
  for (std::thread& reader : readers) {
    reader.join();
  }
  for (uint32_t t = 0; t < kThreads; ++t) {
    EXPECT_EQ(nonZero[t], 0u) << "thread " << t;
  }
  EXPECT_EQ(log_.Records()[0].thread, 1);
  EXPECT_TRUE(log_.FileShrank());
}

TEST_F(TruncationTest, OnlyTheTruncatedLogIsMarked) {
  TempLogFile otherFile;
  otherFile.WriteRecords(NumberedRecords(kRecords));
  OpenLog other;
  ASSERT_TRUE(other.LoadRecords(otherFile.path().c_str()));

  file_.Resize(0);
  EXPECT_TRUE(AllZero(log_.Records()[kRecords - 1]));
  EXPECT_TRUE(log_.FileShrank());
  EXPECT_FALSE(other.FileShrank());
  EXPECT_EQ(other.Records()[kRecords - 1].thread, static_cast<int32_t>(kRecords));
}

// The death-test child never returns to destroy its objects, so it removes its temporary
// directories itself before the fatal step.
void RemoveTemporaries(const TempLogFile& a, const TempLogFile& b) {
  std::error_code ignored;
  std::filesystem::remove_all(a.directory(), ignored);
  std::filesystem::remove_all(b.directory(), ignored);
}

void ReadTruncatedUnguardedMapping() {
  TempLogFile guardedFile;
  guardedFile.WriteRecords(NumberedRecords(1));
  OpenLog log;  // installs the guard
  TempLogFile file;
  file.WriteRecords(NumberedRecords(kRecords));
  const int fd = ::open(file.path().c_str(), O_RDWR);
  const std::size_t length = kRecords * kRecordSize;
  void* raw = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  const bool ready =
      log.LoadRecords(guardedFile.path().c_str()) && raw != MAP_FAILED && ::ftruncate(fd, 0) == 0;
  RemoveTemporaries(guardedFile, file);
  if (!ready) {
    _exit(3);
  }
  const volatile char* bytes = static_cast<const char*>(raw);
  (void)bytes[length - 1];
  _exit(0);
}

void RaiseBusErrorWithGuard() {
  TempLogFile guardedFile;
  guardedFile.WriteRecords(NumberedRecords(1));
  OpenLog log;
  const bool ready = log.LoadRecords(guardedFile.path().c_str());
  RemoveTemporaries(guardedFile, guardedFile);
  if (!ready) {
    _exit(3);
  }
  raise(SIGBUS);
  _exit(0);
}

// A bus error that no guarded mapping explains still ends the program, as it would without the
// guard.
TEST(TruncationGuardDeathTest, ForeignBusErrorsStillKill) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReadTruncatedUnguardedMapping(), ::testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(RaiseBusErrorWithGuard(), ::testing::KilledBySignal(SIGBUS), "");
}

TEST(TruncationGuard, ViewsAreNotHandedOutUnguarded) {
  TempLogFile file;
  file.WriteRecords(NumberedRecords(2));
  // Occupy every free slot with made-up ranges; nothing ever faults there.
  std::vector<int> taken;
  static const char kFakeRange[1] = {};
  for (int i = 0; i < kGuardSlotCount; ++i) {
    const int slot = RegisterGuardedMapping(kFakeRange, 1);
    if (slot == kNoGuardSlot) {
      break;
    }
    taken.push_back(slot);
  }
  EXPECT_EQ(RegisterGuardedMapping(kFakeRange, 1), kNoGuardSlot);
  OpenLog log;
  EXPECT_FALSE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 0u);
  EXPECT_EQ(log.Records(), nullptr);

  for (const int slot : taken) {
    UnregisterGuardedMapping(slot);
  }
  EXPECT_TRUE(log.LoadRecords(file.path().c_str()));
  EXPECT_EQ(log.RecordCount(), 2u);
}

}  // namespace
}  // namespace pelmora
