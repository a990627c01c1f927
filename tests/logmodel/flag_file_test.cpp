/*
 * Exercises the flag file that saves the flag state of a log. It covers the percent escaping of
 * its words, and a round trip of steps, flagged ranges, notes and encoding. It also checks that
 * damaged files are refused with a message giving the path and line, that saved flags must match
 * the open log, and that refused writes leave an existing file untouched. The fixture writes four
 * records to a log with a non-ASCII name and loads it into an OpenLog. Saved() then builds
 * SavedFlags from that log's fingerprint and from the flags its steps give. When a log has grown,
 * its old records take the saved ranges and the new ones go through the steps.
 */
#include "logmodel/flag_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "logmodel/flag_file_format.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/percent_text.h"
#include "logmodel/utf8_path.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

// Records 0 and 2 have event 135, and records 1 and 2 have IPs beginning 10.1; the step tests
// below depend on these values.
std::vector<LogRecord> FourRecords() {
  return {MakeRecord(1, 7, 1, 135, "10.0.0.1", "", "x"),
          MakeRecord(2, 8, 2, 136, "10.1.0.9", "AbC", "Spam rejected"),
          MakeRecord(3, 9, 3, 135, "10.1.2.3", "msg", "\xD3\xF0\xE1\xE9"),
          MakeRecord(4, 10, 4, 3, "192.168.0.1", "ABC", "deleted")};
}

// Reads the whole file in binary; a missing file gives an empty string, because the stream just
// fails.
std::string ReadAll(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's contents byte for byte; used to plant damaged or placeholder flag files.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

class FlagFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.WriteRecords(FourRecords());
    Load();
    // The flags path holds non-ASCII letters and a space, so both writing and reading must go
    // through PathFromUtf8.
    flagsPath_ = log_.directory() + "/σημαίες ünlü.pmflags";
  }
  void Load() {
    // emplace destroys any earlier OpenLog before loading, so only one mapping of the log is held
    // at a time.
    open_.emplace();
    ASSERT_TRUE(open_->LoadRecords(log_.path().c_str()));
  }
  // The log written anew: on Windows a mapped file cannot be cut, so the mapping goes first.
  void Rewrite(const std::vector<LogRecord>& records) {
    open_.reset();
    log_.WriteRecords(records);
    Load();
  }
  // Builds what a save would hold: the open log's fingerprint, the given steps, and the flag set
  // that replaying them gives.
  SavedFlags Saved(const std::vector<FlagStep>& steps) const {
    SavedFlags saved;
    saved.log = FingerprintOf(*open_);
    saved.steps = steps;
    saved.flagged = *ApplyFlagSteps(*open_, steps);
    return saved;
  }

  TempLogFile log_{"журнал ağ.pmlog"};
  std::optional<OpenLog> open_;
  std::string flagsPath_;
};

TEST(PercentWord, KeepsEveryByteAndRefusesBadEscapes) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  const std::string word = PercentEncodedWord(all);
  // Every escaped character must be printable ASCII other than space, so a word never splits on
  // whitespace or carries raw controls.
  for (const char c : word) {
    EXPECT_TRUE(c > ' ' && c < 0x7F) << static_cast<int>(c);
  }
  EXPECT_EQ(PercentDecodedWord(word), all);
  // Decoding an empty word is refused below, so the empty text must encode to a non-empty word to
  // survive this round trip.
  for (const std::string text : {"", "-", "%", "a b", "--", "100%"}) {
    EXPECT_EQ(PercentDecodedWord(PercentEncodedWord(text)), text) << text;
  }
  // Hex digits are accepted in either case.
  EXPECT_EQ(PercentDecodedWord("%c3%A9"), "\xC3\xA9");
  // A cut or non-hex escape, a raw tab and raw non-ASCII bytes are all refused instead of being
  // passed through.
  for (const std::string bad : {"", "%", "%4", "%G0", "a%2", "tab\there", "\xC3\xA9"}) {
    EXPECT_EQ(PercentDecodedWord(bad), std::nullopt) << bad;
  }
}

TEST_F(FlagFileTest, RoundTripKeepsEveryByteOfStepsNotesAndRanges) {
  std::string high;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    high.push_back(static_cast<char>(byte));
  }
  // The step texts cover a percent sign, every high byte, an empty text, no text at all and a lone
  // dash, and escaping must keep each one exact.
  SavedFlags saved = Saved({{FlagOperation::kFlag, 3, "135"},
                            {FlagOperation::kFlag, 6, "Ωμέγα 100% \xD3"},
                            {FlagOperation::kUnflag, 5, high},
                            {FlagOperation::kKeep, 6, ""},
                            {FlagOperation::kInvert, 0, {}},
                            {FlagOperation::kTrace, 5, "Ящик AbC%"},
                            {FlagOperation::kFlag, 7, "-"}});
  saved.encoding = "windows-1253";
  // The flagged set is replaced by hand, so the file stores ranges that differ from what the steps
  // give; {0, 2, 3} must be written as 0-0 and 2-3.
  saved.flagged.Clear();
  saved.flagged.Merge({0, 2, 3});
  saved.notes = {{0, "Проверить завтра"}, {3, "İstanbul şubesi, 50% "}, {2, ""}};
  // The swap leaves the notes ordered 0, 2, 3, the ascending order the reader requires; note 2 has
  // an empty text.
  std::swap(saved.notes[1], saved.notes[2]);

  const FlagFileWrite written = WriteFlagFile(flagsPath_, saved);
  ASSERT_TRUE(written.ok) << written.error;
  const std::string text = ReadAll(flagsPath_);
  // rfind from position 0 is a prefix test: the file must begin with its format line.
  EXPECT_EQ(text.rfind("pelmora-flags 1\n", 0), 0u);
  EXPECT_NE(text.find("\nflagged 0-0\nflagged 2-3\n"), std::string::npos) << text;
  // The whole file is printable ASCII plus newlines, whatever bytes the steps and notes hold.
  for (const char c : text) {
    EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << static_cast<int>(c);
  }

  const FlagFileRead read = ReadFlagFile(flagsPath_);
  ASSERT_TRUE(read.flags) << read.error;
  EXPECT_EQ(read.flags->log, saved.log);
  // The stored path is the log's own UTF-8 name.
  EXPECT_EQ(read.flags->log.path, log_.path());
  EXPECT_EQ(read.flags->encoding, "windows-1253");
  EXPECT_EQ(read.flags->steps, saved.steps);
  EXPECT_EQ(read.flags->flagged.Indices(), (std::vector<uint32_t>{0, 2, 3}));
  EXPECT_EQ(read.flags->notes, saved.notes);
}

TEST_F(FlagFileTest, EmptyLogAndNoFlagsRoundTrip) {
  // An empty log has no first record, so its fingerprint has no hash.
  Rewrite({});
  const SavedFlags saved = Saved({});
  ASSERT_TRUE(WriteFlagFile(flagsPath_, saved).ok);
  const FlagFileRead read = ReadFlagFile(flagsPath_);
  ASSERT_TRUE(read.flags) << read.error;
  EXPECT_EQ(read.flags->log.firstRecordHash, std::nullopt);
  EXPECT_TRUE(read.flags->flagged.Empty());
  EXPECT_TRUE(read.flags->steps.empty());
}

TEST_F(FlagFileTest, DamagedFilesAreRefusedNamingTheLine) {
  const std::string header =
      "pelmora-flags 1\nlog-path %2Flog\nlog-size 1248\nlog-records 4\n"
      "first-record 0123456789abcdef\n";
  // Each error is matched as a prefix after "path: ", so a case may give only the start of its
  // message.
  const struct {
    std::string bytes;
    std::string error;  // what the message holds after the path
  } cases[] = {
      {"", "the file is empty"},
      {"PK\x03\x04 zip\n", "line 1: not a flag file"},
      {"pelmora-flags 2\nend\n", "line 1: version '2' is not one this program reads"},
      {"pelmora-flags 99999999999999999999999\nend\n", "line 1: version"},
      {header, "line 6: the file ends before its 'end' line"},
      {header + "flagged 0-1\nen", "line 7: the file ends inside a line"},
      {header + "flagged 2-3\nflagged 0-1\nend\n", "line 7: the ranges are not ascending"},
      {header + "flagged 0-2\nflagged 2-3\nend\n", "line 7: the ranges are not ascending"},
      {header + "flagged 3-1\nend\n", "line 6: the range 3-1 ends before it begins"},
      {header + "flagged 2-4\nend\n", "line 6: record 4 is past the log's 4 records"},
      {header + "flagged 0-4294967296\nend\n", "line 6: flagged takes a range"},
      {header + "flagged 1\nend\n", "line 6: flagged takes a range"},
      {"pelmora-flags 1\nlog-path x\nlog-size 18446744073709551616\n", "line 3: log-size takes"},
      {"pelmora-flags 1\nlog-path x\nlog-size 100\nlog-records 1\n",
       "line 4: log-records is more than log-size holds"},
      {"pelmora-flags 1\nlog-path %zz\n", "line 2: a bad escape in the log's path"},
      {"pelmora-flags 1\nlog-size 0\n", "line 2: expected 'log-path'"},
      {header + "step flag Event%20Id 13%5\nend\n", "line 6: a bad escape in the step's text"},
      {header + "step flag Event%20Idx 135\nend\n", "line 6: unknown field"},
      {header + "step flag Event Id 135\nend\n", "line 6: step flag takes a field and a text"},
      {header + "step swap 3 1\nend\n", "line 6: step takes flag, unflag, keep, invert or trace"},
      {header + "step trace Event%20Id 135\nend\n", "line 6: step trace takes the field MessageId"},
      {header + "step invert 1\nend\n", "line 6: step invert takes nothing more"},
      {header + "flagged 0-0\nstep invert\nend\n", "line 7: 'step' out of its place"},
      {header + "step invert\nencoding utf-8\nend\n", "line 7: 'encoding' out of its place"},
      {header + "note 1 a\nnote 1 b\nend\n", "line 7: the notes are not in ascending"},
      {header + "note 0 %FF\nend\n", "line 6: the note's text has a bad escape or is not UTF-8"},
      {header + "end\nflagged 0-0\n", "line 7: more after the 'end' line"},
      {header + "end\nx", "line 7: more after the 'end' line"},
      {header + "encoding klingon\nend\n", "line 6: encoding takes the name of an encoding"},
      {"pelmora-flags 1\nlog-path x\nlog-size 312\nlog-records 1\nfirst-record 12345\n",
       "line 5: first-record takes 16 hex digits"},
      {header + "what now\nend\n", "line 6: unknown line 'what now'"},
      // The file's own bytes never reach a terminal as control characters.
      {header + "\x1B[2J\xCE\xB1\nend\n",
       "line 6: unknown line '?[2J?"
       "?'"},
      {header + "note 0 " + std::string(kMaxFlagFileLineBytes, 'a') + "\nend\n",
       "line 6: a line longer than a flag file holds"},
  };
  for (const auto& c : cases) {
    // Only the first 120 bytes go into the trace, which keeps the long-line case readable.
    SCOPED_TRACE(c.bytes.substr(0, 120));
    WriteAll(flagsPath_, c.bytes);
    const FlagFileRead read = ReadFlagFile(flagsPath_);
    EXPECT_FALSE(read.flags);
    EXPECT_EQ(read.error.rfind(flagsPath_ + ": " + c.error, 0), 0u) << read.error;
  }
  // The same header with an end line is sound: the cases fail for what they add.
  WriteAll(flagsPath_, header + "flagged 0-1\nflagged 3-3\nend\n");
  EXPECT_TRUE(ReadFlagFile(flagsPath_).flags);

  // resize_file pads with zero bytes; only the size, one past kMaxFlagFileBytes, matters here.
  std::filesystem::resize_file(PathFromUtf8(flagsPath_), kMaxFlagFileBytes + 1);
  const FlagFileRead huge = ReadFlagFile(flagsPath_);
  EXPECT_FALSE(huge.flags);
  EXPECT_NE(huge.error.find("too large for a flag file"), std::string::npos) << huge.error;
  // A missing file gives no flags either.
  EXPECT_FALSE(ReadFlagFile(log_.directory() + "/missing.pmflags").flags);
}

TEST_F(FlagFileTest, FlagsOfAnotherLogAreRefused) {
  const SavedFlags saved = Saved({{FlagOperation::kFlag, 3, "135"}});
  std::vector<LogRecord> rotated = FourRecords();
  // Changing the first record's time changes the fingerprint, as if the log had been replaced, and
  // the flags are refused as saved for another log.
  rotated[0].time += 1;
  Rewrite(rotated);
  const FlagsForLog replaced = SavedFlagsForLog(saved, *open_);
  EXPECT_FALSE(replaced.flagged);
  EXPECT_NE(replaced.error.find("the flags were saved for another log: " + log_.path()),
            std::string::npos)
      << replaced.error;

  // A log that keeps the first two records but is shorter is reported by its record count, not as
  // another log.
  Rewrite({FourRecords()[0], FourRecords()[1]});
  const FlagsForLog shorter = SavedFlagsForLog(saved, *open_);
  EXPECT_FALSE(shorter.flagged);
  EXPECT_NE(shorter.error.find("this one holds only 2"), std::string::npos) << shorter.error;
}

TEST_F(FlagFileTest, RecordsAppendedSinceGoThroughTheSavedSteps) {
  SavedFlags saved = Saved({{FlagOperation::kFlag, 3, "135"}, {FlagOperation::kUnflag, 4, "10.1"}});
  ASSERT_EQ(saved.flagged.Indices(), (std::vector<uint32_t>{0}));
  // The saved ranges are the truth for the records they cover, whatever the steps say now.
  saved.flagged.Merge({1});
  ASSERT_TRUE(WriteFlagFile(flagsPath_, saved).ok);
  // New records 4, 5 and 6 all have event 135; only record 5 has an IP beginning 10.1.
  log_.AppendRecords({MakeRecord(5, 0, 0, 135, "10.9.9.9"), MakeRecord(6, 0, 0, 135, "10.1.0.1"),
                      MakeRecord(7, 0, 0, 135, "172.16.0.1")});
  OpenLog grown;
  ASSERT_TRUE(grown.LoadRecords(log_.path().c_str()));
  const FlagFileRead read = ReadFlagFile(flagsPath_);
  ASSERT_TRUE(read.flags) << read.error;
  const FlagsForLog taken = SavedFlagsForLog(*read.flags, grown);
  ASSERT_TRUE(taken.flagged) << taken.error;
  // Records 0 and 1 come from the saved ranges, although the steps alone would leave 1 unflagged;
  // 4 and 6 come from replaying the steps on the appended records.
  EXPECT_EQ(taken.flagged->Indices(), (std::vector<uint32_t>{0, 1, 4, 6}));
}

TEST_F(FlagFileTest, WritingRefusesTheLogAndFlagsPastItsEnd) {
  SavedFlags saved = Saved({{FlagOperation::kFlag, 3, "135"}});
  const std::string logBytes = ReadAll(log_.path());
  // Writing onto the log itself is refused, and the log's bytes are left as they were.
  const FlagFileWrite ontoLog = WriteFlagFile(log_.path(), saved);
  EXPECT_FALSE(ontoLog.ok);
  EXPECT_NE(ontoLog.error.find("this is the log the flags belong to"), std::string::npos);
  EXPECT_EQ(ReadAll(log_.path()), logBytes);

  // Placeholder contents show that a refused write leaves the existing file unchanged.
  WriteAll(flagsPath_, "kept");
  // Index 4 is one past the last of the four records.
  saved.flagged.Merge({4});
  const FlagFileWrite pastEnd = WriteFlagFile(flagsPath_, saved);
  EXPECT_FALSE(pastEnd.ok);
  EXPECT_NE(pastEnd.error.find("a flagged record lies past the log's end"), std::string::npos);
  EXPECT_EQ(ReadAll(flagsPath_), "kept");

  // What the reader would refuse is never written: a note that is not UTF-8, a text whose
  // escaped line is too long.
  saved.flagged.Clear();
  // A lone 0xFF is not UTF-8, so the reader would refuse the note.
  saved.notes = {{1, "\xFF"}};
  EXPECT_NE(WriteFlagFile(flagsPath_, saved).error.find("a note is not UTF-8"), std::string::npos);
  saved.notes.clear();
  // Each 0xFF escapes to three characters, so a third of the line limit in such bytes reaches the
  // limit, and the step's leading words push the line past it.
  saved.steps.push_back({FlagOperation::kFlag, 6, std::string(kMaxFlagFileLineBytes / 3, '\xFF')});
  const FlagFileWrite tooLong = WriteFlagFile(flagsPath_, saved);
  EXPECT_FALSE(tooLong.ok);
  EXPECT_NE(tooLong.error.find("a step's text is too long"), std::string::npos) << tooLong.error;
  // No refused write touched the placeholder.
  EXPECT_EQ(ReadAll(flagsPath_), "kept");
}

}  // namespace
}  // namespace pelmora
