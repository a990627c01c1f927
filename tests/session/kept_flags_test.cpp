// Flags that last: kept per log when a command changes them, put back when the log opens again,
// and File > Save Flags As... / Open Flags....

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logmodel/log_file_support.h"
#include "logmodel/utf8_path.h"
#include "session/encoding_menu.h"
#include "session/kept_flags.h"
#include "session/window_session.h"
#include "settings/kept_flags_folder.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using test::TempLogFile;

// Flag and Unflag take the search field as a plain int, so the enum values are cast once here.
constexpr int kThreadId = static_cast<int>(SearchField::kThreadId);
constexpr int kDescription = static_cast<int>(SearchField::kDescription);

// Record i: Thread i % 3, Event 100 + i; records 3, 7 and 11 say "Ωμέγα σφάλμα".
LogRecord SampleRecord(uint32_t i) {
  // Of records 0..11 this picks 3, 7 and 11, whose threads (i % 3) are 0, 1 and 2; FlagTwoSteps
  // relies on that to leave exactly 3 and 7 flagged.
  const bool greek = i % 4 == 3;
  // The event id 100 + i differs for every record, so an Event Id search for one value matches one
  // record at most.
  return MakeRecord(i, static_cast<int32_t>(i % 3), 1000, static_cast<int32_t>(100 + i), {}, {},
                    greek ? "Ωμέγα σφάλμα" : "plain text");
}

// Numbering continues from first, so an appended batch keeps the same Thread and Greek pattern:
// SampleRecords(12, 8) makes 15 and 19 Greek.
std::vector<LogRecord> SampleRecords(uint32_t first, uint32_t count) {
  std::vector<LogRecord> records;
  for (uint32_t i = first; i < first + count; ++i) {
    records.push_back(SampleRecord(i));
  }
  return records;
}

// Asks Contains for every record index in ascending order, so comparing with a literal vector
// checks both what is flagged and that nothing else is.
std::vector<uint32_t> FlaggedRecords(const LogSession& session) {
  std::vector<uint32_t> records;
  for (uint32_t i = 0; i < session.Log().RecordCount(); ++i) {
    if (session.Flags().Contains(i)) {
      records.push_back(i);
    }
  }
  return records;
}

// The error_code overload makes a missing kept file or folder read as false instead of throwing.
bool KeptFileExists(const std::string& log) {
  std::error_code error;
  return fs::exists(PathFromUtf8(KeptFlagsPath(log)), error);
}

class KeptFlagsTest : public testing::Test {
 protected:
  // Every test starts from the same 12 records in a fresh log file.
  void SetUp() override { log_.WriteRecords(SampleRecords(0, 12)); }

  // Flags the Greek records and then unflags Thread 2 (record 11): 3 and 7 stay flagged.
  static void FlagTwoSteps(WindowSession& window) {
    // Flag and then Unflag give two steps, which the restore and save messages count as "2
    // searches".
    ASSERT_FALSE(window.Flag(kDescription, "ωμέγα", {}).refused);
    ASSERT_FALSE(window.Unflag(kThreadId, "2", {}).refused);
  }

  TempLogFile log_{"kept.pmlog"};
};

// Flags of more records than a kept file is worth are not kept, and an older kept set of the log
// goes, so that it cannot come back in their place.
TEST(KeptFlagsBound, FlagsOfTooManyRecordsAreNotKept) {
  TempLogFile big("big.pmlog");
  big.WriteRecords({MakeRecord(0, 1, 2, 3, {}, {}, "x")});
  big.Resize(uint64_t{kMostFlagsKept + 1} * kRecordSize);  // the rest reads as zero records
  WindowSession window;
  ASSERT_FALSE(window.Open(big.path()).refused);
  // Only record 0 has event 3, so this first flag set is small enough to be kept.
  ASSERT_FALSE(window.Flag(static_cast<int>(SearchField::kEventId), "3", {}).refused);
  EXPECT_TRUE(KeptFileExists(big.path()));
  // All Entries with empty text flags every record, one more than the bound.
  ASSERT_FALSE(window.Flag(static_cast<int>(SearchField::kAllEntries), "", {}).refused);
  EXPECT_EQ(window.Session().Flags().Count(), kMostFlagsKept + 1);
  // The file kept after the first flag is removed.
  EXPECT_FALSE(KeptFileExists(big.path()));
}

TEST_F(KeptFlagsTest, ReopenedLogGetsItsFlagsAndStepsBackAsOneUndoLevel) {
  std::vector<FlagStep> steps;
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(log_.path()).refused);
    FlagTwoSteps(window);
    steps = window.Session().Steps();
  }
  WindowSession window;
  // A fresh window opening the same log reads the kept file and reports what it put back.
  const WindowUpdate opened = window.Open(log_.path());
  EXPECT_EQ(opened.result, "Flags restored: 2 records flagged by 2 searches. Ctrl+Z drops them.");
  EXPECT_EQ(FlaggedRecords(window.Session()), (std::vector<uint32_t>{3, 7}));
  // The steps come back as they were saved, not just the flagged records.
  EXPECT_EQ(window.Session().Steps(), steps);

  // One Undo drops the whole restore, not only the last of the two steps it brought back.
  const WindowUpdate undone = window.Undo();
  EXPECT_EQ(undone.result, "Undone: Restore Flags; 0 records flagged");
  EXPECT_TRUE(window.Session().Steps().empty());
  EXPECT_FALSE(KeptFileExists(window.Session().Path()));  // the next opening restores nothing
  EXPECT_EQ(window.Undo().result, "Nothing to undo");

  WindowSession again;
  // An empty result means nothing was restored.
  EXPECT_EQ(again.Open(log_.path()).result, "");
  EXPECT_TRUE(again.Session().Flags().Empty());
}

TEST_F(KeptFlagsTest, GrownLogGetsTheSavedFlagsAndAppendedRecordsThroughTheSteps) {
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(log_.path()).refused);
    FlagTwoSteps(window);
  }
  log_.AppendRecords(SampleRecords(12, 8));  // 15 (Thread 0) and 19 (Thread 1) are Greek
  WindowSession window;
  ASSERT_FALSE(window.Open(log_.path()).refused);
  // The kept steps are run again over records 12..19: the Greek 15 and 19 are flagged, and neither
  // is Thread 2, so the Unflag step leaves them.
  EXPECT_EQ(FlaggedRecords(window.Session()), (std::vector<uint32_t>{3, 7, 15, 19}));
}

TEST_F(KeptFlagsTest, LiveFlagsAreKeptWhenTheLogCloses) {
  std::string absolute;
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(log_.path()).refused);
    FlagTwoSteps(window);
    absolute = window.Session().Path();
    log_.AppendRecords(SampleRecords(12, 4));  // 15
    // The live look reads records 12..15 and the steps flag the new Greek record 15.
    ASSERT_EQ(window.LiveLook().refused, false);
    ASSERT_EQ(FlaggedRecords(window.Session()), (std::vector<uint32_t>{3, 7, 15}));
    const KeptFlagsRead before = ReadKeptFlags(window.Session().Path());
    ASSERT_EQ(before.state, KeptFlagsState::kRead);
    EXPECT_EQ(before.flags.log.recordCount, 12u);  // not written on a live look
  }
  // The window went out of scope at the end of the block, and that wrote the 16-record count.
  const KeptFlagsRead after = ReadKeptFlags(absolute);
  ASSERT_EQ(after.state, KeptFlagsState::kRead);
  EXPECT_EQ(after.flags.log.recordCount, 16u);
  EXPECT_EQ(after.flags.flagged.Count(), 3u);
}

TEST_F(KeptFlagsTest, RotatedLogGetsNoneAndTheFileStays) {
  std::string absolute;
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(log_.path()).refused);
    FlagTwoSteps(window);
    absolute = window.Session().Path();
  }
  log_.WriteRecords(SampleRecords(40, 30));  // another first record
  WindowSession window;
  const WindowUpdate opened = window.Open(log_.path());
  // The kept flags do not fit this log's first record, so nothing is restored and nothing is said.
  EXPECT_EQ(opened.result, "");
  EXPECT_TRUE(window.Session().Flags().Empty());
  EXPECT_TRUE(window.Session().Steps().empty());
  EXPECT_EQ(window.Undo().result, "Nothing to undo");
  // A kept file that does not fit is left in place, not deleted.
  EXPECT_TRUE(KeptFileExists(absolute));
}

TEST_F(KeptFlagsTest, FlagsKeptUnderAnotherChosenEncodingComeBackInIt) {
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(log_.path()).refused);
    FlagTwoSteps(window);
    // A chosen encoding is kept with the flags.
    ASSERT_FALSE(window.ChooseEncoding(EncodingCommandOf("windows-1252")).refused);
  }
  WindowSession window;
  ASSERT_FALSE(window.Open(log_.path()).refused);
  EXPECT_EQ(window.Session().ChosenEncoding(), "windows-1252");
  EXPECT_EQ(FlaggedRecords(window.Session()), (std::vector<uint32_t>{3, 7}));
}

TEST_F(KeptFlagsTest, DamagedKeptFileIsIgnoredWithAWord) {
  std::string absolute;
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(log_.path()).refused);
    FlagTwoSteps(window);
    absolute = window.Session().Path();
  }
  // Appending a stray line to an otherwise good kept file is enough for the read to call it
  // damaged.
  std::ofstream(PathFromUtf8(KeptFlagsPath(absolute)), std::ios::binary | std::ios::app)
      << "\x01garbage line\n";
  WindowSession window;
  const WindowUpdate opened = window.Open(log_.path());
  // The log still opens; only the flags are left out, and the result says why.
  EXPECT_EQ(opened.result, "The flags kept for this log are damaged and were ignored.");
  EXPECT_TRUE(window.Session().Flags().Empty());
}

TEST_F(KeptFlagsTest, ClearWithNoFlagsLeftRemovesTheFile) {
  WindowSession window;
  ASSERT_FALSE(window.Open(log_.path()).refused);
  FlagTwoSteps(window);
  ASSERT_TRUE(KeptFileExists(window.Session().Path()));
  window.ClearFlags();
  EXPECT_FALSE(KeptFileExists(window.Session().Path()));
  // Undo restores the flags and writes the kept file again.
  window.Undo();  // the flags are back, and kept again
  EXPECT_TRUE(KeptFileExists(window.Session().Path()));
}

TEST_F(KeptFlagsTest, AtMostFiftyFilesTheOldestGoFirst) {
  const std::string folder = KeptFlagsFolder();
  SavedFlags flags;
  // One flagged record with a log description that is only self-consistent; no real log file is
  // needed for KeepFlags.
  flags.flagged.AddRange(0, 1);
  flags.log.recordCount = 1;
  flags.log.size = 312;
  flags.log.firstRecordHash = 1;
  const auto now = fs::file_time_type::clock::now();
  // Fills the folder exactly to the bound, one file per made-up log path.
  for (int i = 0; i < static_cast<int>(kKeptFlagFiles); ++i) {
    const std::string log = "/logs/" + std::to_string(i) + ".pmlog";
    ASSERT_TRUE(KeepFlags(log, flags));
    // Distinct ages, the first the oldest, whatever the file system's clock resolution.
    fs::last_write_time(PathFromUtf8(KeptFlagsPath(log)), now - std::chrono::minutes(100 - i));
  }
  ASSERT_TRUE(KeptFileExists("/logs/0.pmlog"));
  // One more kept file makes room by removing the file with the oldest write time, log 0.
  ASSERT_TRUE(KeepFlags("/logs/new.pmlog", flags));
  EXPECT_FALSE(KeptFileExists("/logs/0.pmlog"));
  EXPECT_TRUE(KeptFileExists("/logs/1.pmlog"));
  EXPECT_TRUE(KeptFileExists("/logs/new.pmlog"));
  // Counts every entry in the folder, so the test's own folder must hold only kept files.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(PathFromUtf8(folder))) {
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(kKeptFlagFiles));
}

TEST_F(KeptFlagsTest, SaveAsAndOpenRoundTripWithNonAsciiNames) {
  WindowSession window;
  ASSERT_FALSE(window.Open(log_.path()).refused);
  FlagTwoSteps(window);
  const std::vector<FlagStep> steps = window.Session().Steps();
  // The file name is joined through the path conversions, so its Greek and Turkish letters reach
  // the native path type as UTF-8.
  const std::string path =
      Utf8FromPath(PathFromUtf8(log_.directory()) / PathFromUtf8("Σημαίες İşaret.pmflags"));
  const WindowUpdate saved = window.SaveFlagsAs(path);
  // The result names only the file, not its folder.
  EXPECT_EQ(saved.result,
            "Flags saved to Σημαίες İşaret.pmflags: 2 records flagged by 2 searches.");
  EXPECT_FALSE(saved.message);

  // The flags are cleared first, so what Undo reports afterwards is the state before the open: 0
  // records.
  window.ClearFlags();
  const WindowUpdate opened = window.OpenFlags(path);
  EXPECT_FALSE(opened.message);
  EXPECT_EQ(opened.result,
            "Flags opened from Σημαίες İşaret.pmflags: 2 records flagged by 2 "
            "searches. Ctrl+Z drops them.");
  EXPECT_TRUE(opened.marksChanged);
  EXPECT_EQ(FlaggedRecords(window.Session()), (std::vector<uint32_t>{3, 7}));
  EXPECT_EQ(window.Session().Steps(), steps);
  EXPECT_EQ(window.Undo().result, "Undone: Open Flags; 0 records flagged");
}

TEST_F(KeptFlagsTest, DamagedOrAnotherLogsFileIsRefusedAndTheFlagsStay) {
  // Another log with other records (50..61), whose saved flags must not fit log_.
  TempLogFile other{"other.pmlog"};
  other.WriteRecords(SampleRecords(50, 12));
  const std::string otherFlags = log_.directory() + "/other.pmflags";
  {
    WindowSession window;
    ASSERT_FALSE(window.Open(other.path()).refused);
    FlagTwoSteps(window);
    ASSERT_FALSE(window.SaveFlagsAs(otherFlags).message);
  }
  const std::string damaged = log_.directory() + "/damaged.pmflags";
  // A file that is not a flag file at all.
  std::ofstream(PathFromUtf8(damaged), std::ios::binary) << "not a flag file\n";

  WindowSession window;
  ASSERT_FALSE(window.Open(log_.path()).refused);
  // Thread 1 among records 0..11 flags 1, 4, 7 and 10, as one step.
  ASSERT_FALSE(window.Flag(kThreadId, "1", {}).refused);  // 1, 4, 7, 10
  const std::vector<uint32_t> before = FlaggedRecords(window.Session());
  // Each refusal names the path in the message, gives no result, changes no flag and adds no undo
  // step.
  for (const std::string& path : {otherFlags, damaged}) {
    const WindowUpdate refused = window.OpenFlags(path);
    ASSERT_TRUE(refused.message) << path;
    EXPECT_NE(refused.message->find(path), std::string::npos) << *refused.message;
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(FlaggedRecords(window.Session()), before);
    EXPECT_EQ(window.Session().Steps().size(), 1u);
  }
  // A file of another log is told apart from a damaged one by its wording.
  EXPECT_NE(window.OpenFlags(otherFlags).message->find("another log"), std::string::npos);
  // Undo reaches the single Flag step, which shows that neither refusal left a step behind.
  EXPECT_EQ(window.Undo().result, "Undone: Flag Thread Id '1'; 0 records flagged");
}

TEST_F(KeptFlagsTest, SaveRefusesWithoutFlagsOrLog) {
  WindowSession window;
  const std::string path = log_.directory() + "/none.pmflags";
  // Without an open log both commands are refused with the same message.
  EXPECT_EQ(window.SaveFlagsAs(path).message, "Open a log first.");
  EXPECT_EQ(window.OpenFlags(path).message, "Open a log first.");
  ASSERT_FALSE(window.Open(log_.path()).refused);
  // An open log with no flags is refused too, and no file is written.
  EXPECT_EQ(window.SaveFlagsAs(path).message, "There are no flags to save.");
  std::error_code error;
  EXPECT_FALSE(fs::exists(PathFromUtf8(path), error));
  // The suggestion drops the last six characters of the log's path, ".pmlog", and adds ".pmflags".
  EXPECT_EQ(window.SuggestedFlagsPath(),
            window.Session().Path().substr(0, window.Session().Path().size() - 6) + ".pmflags");
}

}  // namespace
}  // namespace pelmora
