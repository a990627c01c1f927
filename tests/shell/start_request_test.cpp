// The command line of a start under the Windows rule (one text: several existing names, or
// else one path with its quotes removed), which every platform can compute, and the splitting
// of that text into arguments.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "logmodel/utf8_path.h"
#include "shell/start_request.h"

namespace pelmora {
namespace {

using Paths = std::vector<std::string>;

// Only the exact text /r registers: a blank on either side, another case or quotes around it each
// make it one path.
TEST(StartRequestFromCommandLine, OnlyExactlySlashRRegisters) {
  EXPECT_EQ(StartRequestFromCommandLine("/r").action, StartAction::kRegisterOnly);
  EXPECT_TRUE(StartRequestFromCommandLine("/r").paths.empty());
  for (const char* other : {"/r ", " /r", "/R", "\"/r\""}) {
    const StartRequest request = StartRequestFromCommandLine(other);
    EXPECT_EQ(request.action, StartAction::kOpenWindow) << other;
    EXPECT_EQ(request.paths.size(), 1u) << other;
  }
  // The trailing blank stays in the path, so the text is not trimmed.
  EXPECT_EQ(StartRequestFromCommandLine("/r ").paths, Paths{"/r "});
}

TEST(StartRequestFromCommandLine, QuotesAreRemovedAndTheRestIsOnePath) {
  EXPECT_EQ(StartRequestFromCommandLine("\"C:\\logs\\a b.pmlog\"").paths,
            Paths{"C:\\logs\\a b.pmlog"});
  // Two quoted names that do not exist are not split: the quotes are removed and the rest, blank
  // included, is one path.
  EXPECT_EQ(StartRequestFromCommandLine("\"a.pmlog\" \"b.pmlog\"").paths, Paths{"a.pmlog b.pmlog"});
  // Empty quotes give one empty path, while empty text gives none.
  EXPECT_EQ(StartRequestFromCommandLine("\"\"").paths, Paths{""});
  EXPECT_TRUE(StartRequestFromCommandLine("").paths.empty());
  EXPECT_EQ(StartRequestFromCommandLine("a b").paths, Paths{"a b"});
}

// Names made on the disk for the rule that looks at what exists.
class ExistingNames : public ::testing::Test {
 protected:
  // Each test gets its own folder, emptied first in case an earlier run left it, holding a
  // subfolder and three empty files. The file a lets a later test show that an existing first
  // piece alone is not enough.
  void SetUp() override {
    // A folder of each test's own: CTest runs them side by side.
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("pelmora-start-names-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "week");
    for (const char* name : {"G\xC3\xBCnl\xC3\xBCk-2.pmlog", "a b.pmlog", "a"}) {
      std::ofstream(PathFromUtf8(Name(name))) << "";
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Builds the full path of a name in the folder as UTF-8 text, the form the command line carries.
  std::string Name(const std::string& name) const {
    return Utf8FromPath(folder_ / PathFromUtf8(name));
  }

  std::filesystem::path folder_;
};

TEST_F(ExistingNames, TwoOrMoreArgumentsThatAllExistOpenTogetherInTheirOrder) {
  const std::string turkish = Name("G\xC3\xBCnl\xC3\xBCk-2.pmlog");
  const std::string blank = Name("a b.pmlog");
  const std::string week = Name("week");
  // Quoted and unquoted names, parted by a blank or a tab, are split by the argument rules, and
  // because every piece exists, each one is a path of its own.
  const StartRequest request =
      StartRequestFromCommandLine("\"" + turkish + "\" \"" + blank + "\"\t" + week);
  EXPECT_EQ(request.action, StartAction::kOpenWindow);
  EXPECT_EQ(request.paths, (Paths{turkish, blank, week}));
}

TEST_F(ExistingNames, OneMissingNameMakesTheWholeTextOnePathAsBefore) {
  const std::string turkish = Name("G\xC3\xBCnl\xC3\xBCk-2.pmlog");
  const std::string missing = Name("missing.pmlog");
  // One missing name is enough for the whole text to fall back to a single path with its quotes
  // removed.
  EXPECT_EQ(StartRequestFromCommandLine("\"" + turkish + "\" \"" + missing + "\"").paths,
            Paths{turkish + " " + missing});
  // An empty argument names nothing either.
  EXPECT_EQ(StartRequestFromCommandLine("\"" + turkish + "\" \"\"").paths, Paths{turkish + " "});
}

// As some launchers pass it: the pieces "<folder>/a" and "b.pmlog" are not both there.
TEST_F(ExistingNames, AnUnquotedPathWithABlankStaysOnePath) {
  const std::string blank = Name("a b.pmlog");
  EXPECT_EQ(StartRequestFromCommandLine(blank).paths, Paths{blank});
  // Removing a changes nothing: the text stays one path whether or not its first piece exists.
  std::filesystem::remove(PathFromUtf8(Name("a")));
  EXPECT_EQ(StartRequestFromCommandLine(blank).paths, Paths{blank});
}

TEST_F(ExistingNames, OneExistingFolderIsOnePath) {
  const std::string week = Name("week");
  // A single existing name stays one path.
  EXPECT_EQ(StartRequestFromCommandLine("\"" + week + "\"").paths, Paths{week});
}

TEST(SplitCommandLineArguments, BlanksPartArgumentsOutsideQuotes) {
  EXPECT_EQ(SplitCommandLineArguments("a b\t c  "), (Paths{"a", "b", "c"}));
  EXPECT_EQ(SplitCommandLineArguments("\"a b\" c"), (Paths{"a b", "c"}));
  // Quotes inside a word join the text on both sides into one argument and are themselves dropped.
  EXPECT_EQ(SplitCommandLineArguments("x\"a b\"y z"), (Paths{"xa by", "z"}));
  EXPECT_EQ(SplitCommandLineArguments("\"\" a"), (Paths{"", "a"}));
  // An unclosed quote runs to the end of the text.
  EXPECT_EQ(SplitCommandLineArguments("\"unterminated b"), Paths{"unterminated b"});
  EXPECT_TRUE(SplitCommandLineArguments("").empty());
  EXPECT_TRUE(SplitCommandLineArguments(" \t ").empty());
  EXPECT_EQ(SplitCommandLineArguments("\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.pmlog"),
            Paths{"\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.pmlog"});
}

TEST(SplitCommandLineArguments, BackslashesCountOnlyBeforeAQuote) {
  // Backslashes that no quote follows are literal, so a share path keeps both of its leading ones.
  EXPECT_EQ(SplitCommandLineArguments("C:\\logs\\a.pmlog \\\\server\\share"),
            (Paths{"C:\\logs\\a.pmlog", "\\\\server\\share"}));
  EXPECT_EQ(SplitCommandLineArguments("a\\\"b"), Paths{"a\"b"});          // 1: literal quote
  EXPECT_EQ(SplitCommandLineArguments("a\\\\\"b c\""), Paths{"a\\b c"});  // 2: one, quote opens
  EXPECT_EQ(SplitCommandLineArguments("a\\\\\\\"b"), Paths{"a\\\"b"});    // 3: one and a quote
  // Two backslashes before the closing quote give one backslash and let the quote close, so a
  // folder path can end in a backslash.
  EXPECT_EQ(SplitCommandLineArguments("\"C:\\dir\\\\\" x"), (Paths{"C:\\dir\\", "x"}));
}

TEST(SplitCommandLineArguments, QuotesThatRunTogether) {
  // Inside quotes, a doubled quote gives one literal quote.
  EXPECT_EQ(SplitCommandLineArguments("\"a\"\"b\""), Paths{"a\"b"});
  // The same rule at both ends of the word leaves quotes around a.
  EXPECT_EQ(SplitCommandLineArguments("\"\"\"a\"\"\" b"), (Paths{"\"a\"", "b"}));
}

TEST(CommandLineAfterProgramName, SkipsTheNameAndTheBlanksAfterIt) {
  // The quoted program name may contain blanks; the blanks after it are skipped, and the rest is
  // kept, trailing blank included.
  EXPECT_EQ(CommandLineAfterProgramName("\"C:\\Program Files\\pv.exe\"  \"a b\" "), "\"a b\" ");
  EXPECT_EQ(CommandLineAfterProgramName("pv.exe\t\t/r"), "/r");
  EXPECT_EQ(CommandLineAfterProgramName("pv.exe"), "");
  EXPECT_EQ(CommandLineAfterProgramName("\"C:\\pv.exe\""), "");
  // An unclosed quoted name takes up the whole text.
  EXPECT_EQ(CommandLineAfterProgramName("\"unterminated name"), "");
  EXPECT_EQ(CommandLineAfterProgramName(""), "");
  // Control characters after the name count as blanks and are skipped too.
  EXPECT_EQ(CommandLineAfterProgramName("pv.exe \x01\x1f x"), "x");
}

}  // namespace
}  // namespace pelmora
