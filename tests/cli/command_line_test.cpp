/*
 * Tests pmlog's ParseCommandLine through Parse, along with its helpers for decimals, FIELD names
 * and encodings. Each command is checked for where its options may stand: before or after FILE, in
 * either the --name value or the --name=value form, with "--" ending options. Where a FIELD could
 * stand an option is still read, but the TEXT after a FIELD is always taken literally, even when
 * it looks like an option. Flag operations keep their given order, and every rejection is checked
 * by its exact message.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {
namespace {

// Taken by value so the program name can be put in front as argv[0]; size and data are passed as
// argc and argv.
CommandLineParse Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "pmlog");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// Overflow saturates: 2^64 still succeeds and yields UINT64_MAX. Leading zeros are fine, but
// signs, blanks, exponents, hex and a fullwidth digit fail. A failing call leaves the output
// untouched, which is why it is set to 7 before the bad inputs.
TEST(CommandLineTest, DecimalsArePlainDigitsAndSaturate) {
  uint64_t value = 7;
  EXPECT_TRUE(ParseNonNegativeDecimal("0", value));
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(ParseNonNegativeDecimal("18446744073709551615", value));
  EXPECT_EQ(value, UINT64_MAX);
  EXPECT_TRUE(ParseNonNegativeDecimal("18446744073709551616", value));
  EXPECT_EQ(value, UINT64_MAX);
  EXPECT_TRUE(ParseNonNegativeDecimal("0042", value));
  EXPECT_EQ(value, 42u);
  value = 7;
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "1e3", "0x10", "１"}) {
    EXPECT_FALSE(ParseNonNegativeDecimal(bad, value)) << bad;
  }
  EXPECT_EQ(value, 7u);
}

// A FIELD is its exact name, case and trailing blank included, or a single digit from 0 to 7. So
// "07", "8", a prefix such as "IP" and a lowercase name all give -1.
TEST(CommandLineTest, FieldsByExactNameOrSingleDigitIndex) {
  EXPECT_EQ(ParseSearchField("All Entries"), 0);
  EXPECT_EQ(ParseSearchField("UbeBlock Reject/Delete"), 7);
  EXPECT_EQ(ParseSearchField("MessageId"), 5);
  EXPECT_EQ(ParseSearchField("7"), 7);
  for (const char* bad : {"8", "-1", "07", "", "description", "Description ", "IP"}) {
    EXPECT_EQ(ParseSearchField(bad), -1) << bad;
  }
}

// After FILE the arguments pair up as FIELD and TEXT: "Thread Id" is field 1 with TEXT "-1", "6"
// takes "--indices", and "0" takes the empty TEXT. Only the trailing --count is read as an option.
TEST(CommandLineTest, FlagTakesEveryTextLiterally) {
  const CommandLineParse parse =
      Parse({"flag", "f.pmlog", "Thread Id", "-1", "6", "--indices", "0", "", "--count"});
  ASSERT_TRUE(parse.ok) << parse.error;
  const CommandLine& c = parse.commandLine;
  EXPECT_EQ(c.command, CommandLine::Command::kFlag);
  EXPECT_EQ(c.path, "f.pmlog");
  ASSERT_EQ(c.searches.size(), 3u);
  EXPECT_EQ(c.searches[0].field, 1);
  EXPECT_EQ(c.searches[0].text, "-1");
  EXPECT_EQ(c.searches[1].field, 6);
  EXPECT_EQ(c.searches[1].text, "--indices");
  EXPECT_EQ(c.searches[2].text, "");
  EXPECT_EQ(c.flagOutput, CommandLine::FlagOutput::kCount);
}

// --threads is an option where a FIELD could stand but a TEXT after "6". Its = form may even
// follow --count, its value must be 1 to 256, and it is 0 when not given.
TEST(CommandLineTest, FlagThreadsWhereAFieldCouldStand) {
  CommandLineParse parse = Parse({"flag", "f", "--threads", "3", "6", "--threads", "--count"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.threads, 3u);
  ASSERT_EQ(parse.commandLine.searches.size(), 1u);
  EXPECT_EQ(parse.commandLine.searches[0].text, "--threads");
  EXPECT_EQ(parse.commandLine.flagOutput, CommandLine::FlagOutput::kCount);

  parse = Parse({"flag", "f", "6", "x", "--count", "--threads=256"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.threads, 256u);
  EXPECT_EQ(Parse({"flag", "f", "6", "x"}).commandLine.threads, 0u);

  for (const char* bad : {"0", "257", "-1", "two", ""}) {
    EXPECT_EQ(Parse({"flag", "f", "6", "x", "--threads", bad}).error,
              std::string("--threads takes a number from 1 to 256, not '") + bad + "'");
  }
  EXPECT_EQ(Parse({"flag", "f", "6", "x", "--threads"}).error, "missing value after --threads");
}

// dump options come before or after FILE; after "--", "--first" is the FILE and the defaults stay,
// a start of 0 and a count of UINT64_MAX.
TEST(CommandLineTest, DumpOptionsInEitherFormAndDashDashEndsOptions) {
  CommandLineParse parse = Parse({"dump", "--count=3", "f", "--first", "9"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.first, 9u);
  EXPECT_EQ(parse.commandLine.count, 3u);
  EXPECT_EQ(parse.commandLine.path, "f");

  parse = Parse({"dump", "--", "--first"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.path, "--first");
  EXPECT_EQ(parse.commandLine.first, 0u);
  EXPECT_EQ(parse.commandLine.count, UINT64_MAX);

  // flag honours "--" too, so -log is the FILE and 0 x its first search.
  parse = Parse({"flag", "--", "-log", "0", "x"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.path, "-log");
}

TEST(CommandLineTest, FollowTakesOptionalSearchesAndFromStartWhereAFieldCouldStand) {
  CommandLineParse parse = Parse({"follow", "f.pmlog"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.command, CommandLine::Command::kFollow);
  EXPECT_EQ(parse.commandLine.path, "f.pmlog");
  EXPECT_TRUE(parse.commandLine.searches.empty());
  EXPECT_FALSE(parse.commandLine.fromStart);

  // Description is field 6, so the second --from-start is its TEXT; the first one, before FILE,
  // sets the option.
  parse = Parse({"follow", "--from-start", "f", "Description", "--from-start", "3", "-1"});
  ASSERT_TRUE(parse.ok) << parse.error;
  const CommandLine& c = parse.commandLine;
  EXPECT_TRUE(c.fromStart);
  EXPECT_EQ(c.path, "f");
  ASSERT_EQ(c.searches.size(), 2u);
  EXPECT_EQ(c.searches[0].field, 6);
  EXPECT_EQ(c.searches[0].text, "--from-start");  // a TEXT, taken literally
  EXPECT_EQ(c.searches[1].field, 3);
  EXPECT_EQ(c.searches[1].text, "-1");

  // After "--" and the path, --from-start stands where a FIELD could and is read as the option.
  parse = Parse({"follow", "--", "-log", "--from-start"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.path, "-log");
  EXPECT_TRUE(parse.commandLine.fromStart);
}

TEST(CommandLineTest, FlagOperationsKeepTheirOrderInFlagExportAndFollow) {
  using Op = FlagOperation;
  // --invert carries field 0 and no TEXT. Of the two --count arguments ending the flag command,
  // the first is the TEXT of --keep and the second picks counting.
  const std::vector<FlagStep> expected = {{Op::kFlag, 3, "135"},
                                          {Op::kUnflag, 4, "10.1"},
                                          {Op::kInvert, 0, ""},
                                          {Op::kKeep, 6, "--count"}};  // a TEXT, taken literally
  // In flag the first search is a bare FIELD and TEXT, read as a kFlag step.
  CommandLineParse parse = Parse({"flag", "f", "3", "135", "--unflag", "IP Address", "10.1",
                                  "--invert", "--keep", "6", "--count", "--count"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.searches, expected);
  EXPECT_EQ(parse.commandLine.flagOutput, CommandLine::FlagOutput::kCount);

  // export names the first search with --flag, and --format may stand between operations without
  // changing their order.
  parse = Parse({"export", "f", "--flag", "3", "135", "--format", "csv", "--unflag", "4", "10.1",
                 "--invert", "--keep", "6", "--count"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.searches, expected);

  // follow takes the bare first search like flag, and --from-start may stand between operations.
  parse = Parse({"follow", "f", "3", "135", "--unflag", "4", "10.1", "--invert", "--from-start",
                 "--keep", "6", "--count"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.searches, expected);
  EXPECT_TRUE(parse.commandLine.fromStart);

  EXPECT_TRUE(Parse({"flag", "f", "--invert", "--count"}).ok);  // every unflagged record
  // An operation missing its TEXT, an unknown FIELD, an operation after the output option, and
  // --flag in follow are each refused with their own message.
  EXPECT_EQ(Parse({"flag", "f", "3", "1", "--unflag", "4"}).error,
            "--unflag takes a FIELD and a TEXT");
  EXPECT_EQ(Parse({"export", "f", "--keep", "IP", "1", "--format", "csv"}).error,
            "unknown FIELD 'IP'");
  EXPECT_EQ(Parse({"flag", "f", "3", "1", "--count", "--invert"}).error,
            "flag operations must come before --indices or --count, found '--invert'");
  EXPECT_EQ(Parse({"follow", "f", "--flag", "3", "1"}).error, "unknown option '--flag'");
}

// Commands that take one FILE among options share one walk over the arguments: what each
// accepts, and the rejections they share.
TEST(CommandLineTest, ExportAndInfoTakeFileAndOptionsInAnyOrder) {
  // FILE may follow options, and --output takes its value from the next argument.
  CommandLineParse parse = Parse({"export", "--format=jsonl", "--flag", "1", "--x", "f", "--output",
                                  "out.jsonl", "--flag", "Description", "spam"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.path, "f");
  EXPECT_EQ(parse.commandLine.exportFormat, "jsonl");
  EXPECT_EQ(parse.commandLine.outputPath, "out.jsonl");
  ASSERT_EQ(parse.commandLine.searches.size(), 2u);
  EXPECT_EQ(parse.commandLine.searches[0].text, "--x");  // a TEXT is taken literally
  EXPECT_EQ(parse.commandLine.searches[1].text, "spam");

  parse = Parse({"export", "--format", "csv", "--output", "-", "--", "--odd-name"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.path, "--odd-name");
  EXPECT_TRUE(parse.commandLine.outputPath.empty());  // "-" is standard output

  // --help anywhere makes the command help, whatever else is given.
  EXPECT_EQ(Parse({"export", "f", "--format", "csv", "--help"}).commandLine.command,
            CommandLine::Command::kHelp);
  EXPECT_EQ(Parse({"export", "f"}).error, "missing --format csv|csv-spreadsheet|text|jsonl");
  EXPECT_EQ(Parse({"export", "--format", "csv"}).error, "missing FILE");
  // A second FILE is a further log read with the first as one timeline.
  EXPECT_EQ(Parse({"export", "f", "g", "--format", "csv", "--log", "h"}).commandLine.morePaths,
            (std::vector<std::string>{"g", "h"}));
  EXPECT_EQ(Parse({"export", "f", "--format", "csv", "--log"}).error, "--log takes a FILE");
  // Only the four formats are accepted, and --output only once.
  EXPECT_EQ(Parse({"export", "f", "--format", "xml"}).error,
            "--format takes csv, csv-spreadsheet, jsonl or text, not 'xml'");
  EXPECT_EQ(Parse({"export", "f", "--format", "csv", "--output", "a", "--output", "b"}).error,
            "--output may be given once");
  EXPECT_EQ(Parse({"export", "f", "--format", "csv", "--flag", "1"}).error,
            "--flag takes a FIELD and a TEXT");
  // --first belongs to dump; export and info refuse it as an unknown option.
  EXPECT_EQ(Parse({"export", "f", "--first", "1"}).error, "unknown option '--first'");

  parse = Parse({"info", "--", "f"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.path, "f");
  EXPECT_EQ(Parse({"info", "f", "--first", "1"}).error, "unknown option '--first'");
  EXPECT_EQ(Parse({"info"}).error, "missing FILE");
  // A sign makes a count invalid rather than being parsed.
  EXPECT_EQ(Parse({"dump", "f", "--count", "-1"}).error,
            "--count takes a non-negative decimal number, not '-1'");
}

// Every command accepts --encoding in both forms. Names are checked ignoring case (AUTO, koi8-R),
// and cp1251 is accepted too.
TEST(CommandLineTest, EveryCommandTakesEncodingInEitherFormAndAnyCase) {
  const std::vector<std::vector<const char*>> commands = {
      {"info", "f"},
      {"dump", "f", "--first", "1"},
      {"flag", "f", "6", "x"},
      {"flag", "f", "6", "x", "--count"},
      {"export", "f", "--format", "csv"},
      {"follow", "f", "6", "x"},
      {"follow", "f"},
  };
  for (const std::vector<const char*>& command : commands) {
    // Each entry pairs the arguments to append with the value the parse must keep.
    const struct {
      std::vector<const char*> option;
      std::string_view given;
    } options[] = {{{"--encoding", "Windows-1252"}, "Windows-1252"},
                   {{"--encoding=koi8-R"}, "koi8-R"},
                   {{"--encoding", "AUTO"}, "AUTO"},
                   {{"--encoding=cp1251"}, "cp1251"}};
    for (const auto& [option, given] : options) {
      // A fresh copy per option, so each parse sees the bare command plus one --encoding.
      std::vector<const char*> arguments = command;
      arguments.insert(arguments.end(), option.begin(), option.end());
      SCOPED_TRACE(::testing::PrintToString(arguments));
      const CommandLineParse parse = Parse(arguments);
      ASSERT_TRUE(parse.ok) << parse.error;
      EXPECT_EQ(parse.commandLine.path, "f");
      // Kept as given; the command resolves it against the loaded log.
      EXPECT_EQ(parse.commandLine.encoding, given);
    }
  }
  // Where a FIELD could stand, and the TEXT after a FIELD is still literal.
  CommandLineParse parse = Parse({"flag", "f", "--encoding", "utf-8", "6", "--encoding"});
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.commandLine.encoding, "utf-8");
  ASSERT_EQ(parse.commandLine.searches.size(), 1u);
  EXPECT_EQ(parse.commandLine.searches[0].text, "--encoding");
  EXPECT_TRUE(Parse({"flag", "f", "6", "x"}).commandLine.encoding.empty());
}

TEST(CommandLineTest, EncodingRejectionsNameTheValueAndTheAcceptedNames) {
  for (const char* command : {"info", "dump", "flag", "export", "follow"}) {
    SCOPED_TRACE(command);
    std::vector<const char*> arguments = {command, "f", "--encoding", "latin-7"};
    // flag also gets the search 6 x after its FILE, so the encoding option stands after a complete
    // search.
    if (std::string_view(command) == "flag") {
      arguments.insert(arguments.begin() + 2, {"6", "x"});
    }
    const std::string error = Parse(arguments).error;
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with the fixed prefix; the names below must appear further on.
    EXPECT_EQ(error.rfind("unknown encoding 'latin-7'; --encoding takes auto, utf-8, ", 0), 0u)
        << error;
    for (const char* name : {"windows-1252", "iso-8859-7", "koi8-r"}) {
      EXPECT_NE(error.find(name), std::string::npos) << name;
    }
  }
  EXPECT_EQ(Parse({"info", "f", "--encoding"}).error, "missing value after --encoding");
  // An = with nothing after it gives an empty name, refused as unknown rather than missing.
  EXPECT_EQ(Parse({"flag", "f", "6", "x", "--encoding="}).error.rfind("unknown encoding ''", 0),
            0u);
  // Giving the option in both forms counts as giving it twice.
  EXPECT_EQ(
      Parse({"export", "f", "--format", "csv", "--encoding", "utf-8", "--encoding=utf-8"}).error,
      "--encoding may be given once");
  // IsEncodingOption matches whole names: ISO-8859-15 passes, auto-detect does not.
  EXPECT_TRUE(IsEncodingOption("ISO-8859-15"));
  EXPECT_FALSE(IsEncodingOption("auto-detect"));
  EXPECT_FALSE(IsEncodingOption("utf-16"));  // not a single-byte set nor UTF-8: not searchable
}

TEST(CommandLineTest, RejectionsSayWhy) {
  EXPECT_EQ(Parse({"follow"}).error, "missing FILE");
  // A prefix such as Descr is not a FIELD name.
  EXPECT_EQ(Parse({"follow", "f", "Descr", "x"}).error, "unknown FIELD 'Descr'");
  EXPECT_EQ(Parse({"follow", "f", "6"}).error, "missing TEXT after FIELD '6'");
  // follow has no output options, so --indices is unknown to it.
  EXPECT_EQ(Parse({"follow", "f", "--indices"}).error, "unknown option '--indices'");
  EXPECT_EQ(Parse({"dump", "f", "--first"}).error, "missing value after --first");
  EXPECT_EQ(Parse({"flag", "f", "Thread"}).error, "unknown FIELD 'Thread'");
  EXPECT_EQ(Parse({"flag", "f", "1"}).error, "missing TEXT after FIELD '1'");
  EXPECT_EQ(Parse({"view", "f"}).error, "unknown command 'view'");
  // --indices where FILE must stand makes the parse fail.
  EXPECT_FALSE(Parse({"flag", "--indices", "f", "0", "x"}).ok);
}

}  // namespace
}  // namespace pelmora
