// The command line of a start under the Windows rule (one text, quotes removed), which every
// platform can compute, and the notice for ignored arguments.

#include <gtest/gtest.h>

#include "shell/start_request.h"

namespace pelmora {
namespace {

TEST(StartRequestFromCommandLine, OnlyExactlySlashRRegisters) {
  EXPECT_EQ(StartRequestFromCommandLine("/r").action, StartAction::kRegisterOnly);
  EXPECT_FALSE(StartRequestFromCommandLine("/r").path);
  for (const char* other : {"/r ", " /r", "/R", "\"/r\""}) {
    const StartRequest request = StartRequestFromCommandLine(other);
    EXPECT_EQ(request.action, StartAction::kOpenWindow) << other;
    EXPECT_TRUE(request.path) << other;
  }
  EXPECT_EQ(StartRequestFromCommandLine("/r ").path, "/r ");
}

TEST(StartRequestFromCommandLine, QuotesAreRemovedAndTheRestIsOnePath) {
  EXPECT_EQ(StartRequestFromCommandLine("\"C:\\logs\\a b.pmlog\"").path, "C:\\logs\\a b.pmlog");
  EXPECT_EQ(StartRequestFromCommandLine("\"a.pmlog\" \"b.pmlog\"").path, "a.pmlog b.pmlog");
  EXPECT_EQ(StartRequestFromCommandLine("\"\"").path, "");
  EXPECT_FALSE(StartRequestFromCommandLine("").path);
  EXPECT_TRUE(StartRequestFromCommandLine("a b").ignored.empty());
}

TEST(CommandLineAfterProgramName, SkipsTheNameAndTheBlanksAfterIt) {
  EXPECT_EQ(CommandLineAfterProgramName("\"C:\\Program Files\\pv.exe\"  \"a b\" "), "\"a b\" ");
  EXPECT_EQ(CommandLineAfterProgramName("pv.exe\t\t/r"), "/r");
  EXPECT_EQ(CommandLineAfterProgramName("pv.exe"), "");
  EXPECT_EQ(CommandLineAfterProgramName("\"C:\\pv.exe\""), "");
  EXPECT_EQ(CommandLineAfterProgramName("\"unterminated name"), "");
  EXPECT_EQ(CommandLineAfterProgramName(""), "");
  EXPECT_EQ(CommandLineAfterProgramName("pv.exe \x01\x1f x"), "x");
}

TEST(IgnoredArgumentsNotice, NamesEveryIgnoredArgumentAndIsEmptyWithoutThem) {
  StartRequest request;
  request.path = "a.pmlog";
  EXPECT_EQ(IgnoredArgumentsNotice(request), "");
  request.ignored = {"b.pmlog"};
  EXPECT_EQ(IgnoredArgumentsNotice(request),
            "pelmoralog: opens one file at a time; ignored this argument: 'b.pmlog'\n");
  request.ignored = {"b.pmlog", "c d"};
  EXPECT_EQ(IgnoredArgumentsNotice(request),
            "pelmoralog: opens one file at a time; ignored these arguments: 'b.pmlog' 'c d'\n");
}

}  // namespace
}  // namespace pelmora
