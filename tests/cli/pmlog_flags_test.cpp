// pmlog flag and export with --flags and --save-flags: flags saved by one command and taken up by
// the next, refused for another log, never written over the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "cli/pmlog_fixture.h"
#include "logmodel/utf8_path.h"

namespace pelmora::test {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class PmlogFlagsTest : public PmlogTest {
 protected:
  // Flag files are made in the log's own directory, so every test gets a fresh place for them and
  // the Greek and other non-ASCII names check that paths pass through PathFromUtf8 intact.
  std::string FlagsPath(const std::string& name) const { return log_.directory() + "/" + name; }
  // A non-zero exit is recorded as a failure with stderr attached, but the result is still
  // returned so the test can go on comparing output.
  ProcessResult Ok(const std::vector<std::string>& arguments) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
  }
};

TEST_F(PmlogFlagsTest, SavedFlagsGoOnAsOneCommandWould) {
  const std::string flags = FlagsPath("σημαίες.pmflags");
  // Event Id 135 flags two of the four sample records, 0 and 3, as the --indices check below
  // shows.
  EXPECT_EQ(Ok({"flag", path(), "Event Id", "135", "--save-flags", flags, "--count"}).out, "2\n");
  const std::string oneGo =
      Ok({"flag", path(), "Event Id", "135", "--unflag", "IP Address", "10.1", "--count"}).out;
  EXPECT_EQ(oneGo, "1\n");
  // Loading the saved flags and then unflagging must give the same count as running the flag and
  // the unflag in one command.
  EXPECT_EQ(Ok({"flag", path(), "--flags", flags, "--unflag", "IP Address", "10.1", "--count"}).out,
            oneGo);
  // Without searches of its own the command shows the saved flags.
  EXPECT_EQ(Ok({"flag", path(), "--flags=" + flags, "--indices"}).out, "0\n3\n");

  // export takes them too, and saves the steps of both, in order.
  const std::string again = FlagsPath("again.pmflags");
  // The export starts from the saved flag step, applies the unflag from the command line and saves
  // both steps to a second file.
  const ProcessResult exported = Ok({"export", path(), "--flags", flags, "--unflag", "IP Address",
                                     "10.1", "--format", "text", "--save-flags", again});
  EXPECT_EQ(exported.out, ExportOf({0}));
  const std::string text = ReadWhole(again);
  // Spaces in field names are percent-encoded, and the flagged range 0-0 records that only record
  // 0 is left.
  EXPECT_NE(text.find("\nstep flag Event%20Id 135\nstep unflag IP%20Address 10.1\nflagged 0-0\n"),
            std::string::npos)
      << text;
  // Inverting the saved result of record 0 alone flags the other three records, 1 to 3.
  EXPECT_EQ(Ok({"flag", path(), "--flags", again, "--invert", "--indices"}).out, "1\n2\n3\n");
}

TEST_F(PmlogFlagsTest, NotesInTheFlagFileBecomeTheNoteFieldOfCsvAndJsonLines) {
  const std::string flags = FlagsPath("σημειώσεις.pmflags");
  Ok({"flag", path(), "Event Id", "135", "--save-flags", flags, "--count"});
  const std::string plainCsv = Ok({"export", path(), "--flags", flags, "--format", "csv"}).out;
  // Without any note lines in the flag file, the CSV header has no Note column.
  EXPECT_EQ(plainCsv.find("Note"), std::string::npos);
  // The viewer writes notes as note lines before the end: "πρώτη\tαναπήδηση" on record 3.
  std::string text = ReadWhole(flags);
  // The saved file must end with the end line, so that inserting 4 bytes before the end of the
  // text puts the note line in front of it.
  ASSERT_EQ(text.substr(text.size() - 4), "end\n");
  // The note is for record 3, and its text is stored percent-encoded, including the tab as %09.
  text.insert(text.size() - 4, "note 3 %CF%80%CF%81%CF%8E%CF%84%CE%B7%09%CE%B1%CE%BD%CE%B1\n");
  // The flag file is written back in place with trunc, so the result holds the rewritten text and
  // nothing of the old file's tail.
  std::ofstream(PathFromUtf8(flags), std::ios::binary | std::ios::trunc) << text;

  const std::string csv = Ok({"export", path(), "--flags", flags, "--format", "csv"}).out;
  // Once a note exists, Note becomes the last CSV column.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description,Note");
  EXPECT_NE(csv.find(",\"πρώτη\tανα\"\r\n"), std::string::npos) << csv;
  // Records without a note still get an empty quoted field, so every row keeps the same column
  // count.
  EXPECT_NE(csv.find(",\"\"\r\n"), std::string::npos) << csv;  // record 0 has none
  const std::string json = Ok({"export", path(), "--flags", flags, "--format", "jsonl"}).out;
  EXPECT_NE(json.find(",\"note\":\"πρώτη\\tανα\"}"), std::string::npos) << json;
  // In JSON Lines a missing note is null rather than an empty string.
  EXPECT_NE(json.find(",\"note\":null}"), std::string::npos) << json;
  // --save-flags keeps the notes it was given.
  const std::string again = FlagsPath("again.pmflags");
  Ok({"export", path(), "--flags", flags, "--format", "text", "--save-flags", again});
  EXPECT_NE(ReadWhole(again).find("\nnote 3 %CF%80"), std::string::npos);
}

TEST_F(PmlogFlagsTest, NonAsciiTextKeepsItsEncodingAcrossCommands) {
  // "σπαμ" should match record 0's upper-case "ΣΠΑΜ" and record 1's "σπαμ", but not record 2's
  // "ham", giving indices 0 and 1.
  log_.WriteRecords({MakeRecord(1, 0, 0, 1, "", "", "Ωμέγα ΣΠΑΜ"),
                     MakeRecord(2, 0, 0, 2, "", "", "Προσφορά σπαμ"),
                     MakeRecord(3, 0, 0, 3, "", "", "ham")});
  const std::string flags = FlagsPath("ü.pmflags");
  Ok({"flag", path(), "Description", "σπαμ", "--encoding", "utf-8", "--save-flags", flags,
      "--count"});
  // The encoding line comes before the steps, and the Greek search text is saved as
  // percent-encoded UTF-8.
  EXPECT_NE(ReadWhole(flags).find("\nencoding utf-8\nstep flag Description %CF%83%CF%80"),
            std::string::npos);
  // The saved encoding is taken up without --encoding; another one is refused.
  EXPECT_EQ(Ok({"flag", path(), "--flags", flags, "--indices"}).out, "0\n1\n");
  const ProcessResult other =
      Pmlog({"flag", path(), "--flags", flags, "--encoding", "iso-8859-7", "--count"});
  // A clash of encodings ends with exit 1 before anything is printed.
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_EQ(other.out, "");
  EXPECT_NE(other.err.find("saved for a log read in utf-8, not iso-8859-7"), std::string::npos)
      << other.err;
}

TEST_F(PmlogFlagsTest, AGrownLogRunsItsNewRecordsThroughTheSavedSteps) {
  const std::string flags = FlagsPath("grown.pmflags");
  // The saved steps are flag 135 and then unflag 10.1, applied in that order.
  Ok({"flag", path(), "Event Id", "135", "--unflag", "IP Address", "10.1", "--save-flags", flags,
      "--count"});
  // The appended records get indices 4 to 6: 135 from 172.16 stays flagged, 135 from 10.1 is
  // unflagged, and 136 never matches.
  log_.AppendRecords({MakeRecord(5, 0, 0, 135, "172.16.0.1"), MakeRecord(6, 0, 0, 135, "10.1.0.1"),
                      MakeRecord(7, 0, 0, 136, "172.16.0.2")});
  EXPECT_EQ(Ok({"flag", path(), "--flags", flags, "--indices"}).out, "0\n4\n");
  // The command line's search for 136 runs after the saved steps, so it adds sample record 1 and
  // appended record 6 to the result.
  EXPECT_EQ(Ok({"flag", path(), "--flags", flags, "Event Id", "136", "--indices"}).out,
            "0\n1\n4\n6\n");
}

TEST_F(PmlogFlagsTest, FlagsOfAnotherLogOrADamagedFileAreRefused) {
  const std::string flags = FlagsPath("f.pmflags");
  Ok({"flag", path(), "Event Id", "135", "--save-flags", flags, "--count"});
  const std::string saved = ReadWhole(flags);

  // Rotated: a new log under the same name.
  std::vector<LogRecord> rotated = SampleRecords();
  // Changing one field of record 0 is enough to make the file count as another log, even though
  // its path is the same.
  rotated[0].event = 7;
  log_.WriteRecords(rotated);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"flag", path(), "--flags", flags, "--count"},
        {"export", path(), "--flags", flags, "--format", "csv"}}) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // rfind at position 0 checks that the message starts with this text; anything may follow it.
    EXPECT_EQ(
        r.err.rfind("pmlog: " + flags + ": the flags were saved for another log: " + path(), 0), 0u)
        << r.err;
  }

  const std::string damaged = FlagsPath("damaged.pmflags");
  // Dropping the last 4 bytes removes the end line, and the error names a line of the damaged
  // file.
  std::ofstream(PathFromUtf8(damaged), std::ios::binary) << saved.substr(0, saved.size() - 4);
  const ProcessResult r = Pmlog({"flag", path(), "--flags", damaged, "--count"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(damaged + ": line "), std::string::npos) << r.err;
}

TEST_F(PmlogFlagsTest, SaveFlagsNeverWritesOverTheLog) {
  const std::string before = ReadWhole(path());
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"flag", path(), "Event Id", "135", "--save-flags", path()},
        {"export", path(), "--flag", "Event Id", "135", "--format", "csv", "--save-flags",
         path()}}) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // The refusal comes before any write, so the log's bytes stay exactly as they were.
    EXPECT_EQ(r.err, "pmlog: cannot write " + path() + ": this is the log the flags belong to\n");
  }
  EXPECT_EQ(ReadWhole(path()), before);
}

TEST(PmlogFlagsOptions, AreParsedWhereAFieldCouldStand) {
  // The lambda prepends the program name as argv[0], as a real command line would have.
  auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "pmlog");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
  };
  const CommandLineParse alone = parse({"flag", "a.pmlog", "--flags", "f", "--save-flags=g"});
  ASSERT_TRUE(alone.ok) << alone.error;
  EXPECT_EQ(alone.commandLine.flagsPath, "f");
  EXPECT_EQ(alone.commandLine.saveFlagsPath, "g");
  // A TEXT is literal, even when it spells an option.
  const CommandLineParse text = parse({"flag", "a.pmlog", "Description", "--flags"});
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.commandLine.flagsPath, "");
  EXPECT_EQ(parse({"flag", "a.pmlog", "--flags", "f", "--flags", "g"}).error,
            "--flags may be given once");
  EXPECT_EQ(parse({"flag", "a.pmlog", "--save-flags"}).error, "--save-flags takes a file name");
  // --force is only accepted together with --save-flags.
  EXPECT_EQ(parse({"flag", "a.pmlog", "0", "x", "--force"}).error,
            "--force goes with --save-flags FLAGS");
  EXPECT_TRUE(parse({"flag", "a.pmlog", "0", "x", "--save-flags", "g", "--force"}).ok);
  EXPECT_EQ(
      parse({"export", "a.pmlog", "--format", "csv", "--output", "o", "--save-flags", "o"}).error,
      "--save-flags and --output name the same file");
  EXPECT_TRUE(parse({"export", "a.pmlog", "--format", "csv", "--save-flags", "g", "--force"}).ok);
  // follow takes saved flags' steps as its filter, but saves none.
  EXPECT_EQ(parse({"follow", "a.pmlog", "--save-flags=f"}).error,
            "--save-flags goes with flag and export");
  const CommandLineParse follow = parse({"follow", "a.pmlog", "--flags=f", "--from-start"});
  ASSERT_TRUE(follow.ok) << follow.error;
  EXPECT_EQ(follow.commandLine.flagsPath, "f");
  EXPECT_EQ(parse({"follow", "a.pmlog", "--flags", "f", "--flags=g"}).error,
            "--flags may be given once");
}

}  // namespace
}  // namespace pelmora::test
