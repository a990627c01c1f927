// The command line of a start on POSIX: the arguments arrive split, and a path is taken as it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/start_request.h"

namespace pelmora {
namespace {

StartRequest Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "pelmoralog");
  return ReadStartRequest(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ReadStartRequest, FirstArgumentIsThePathAsItIsQuotesIncluded) {
  const StartRequest request = Read({"/dir/a\"b.pmlog"});
  EXPECT_EQ(request.action, StartAction::kOpenWindow);
  EXPECT_EQ(request.path, "/dir/a\"b.pmlog");
  EXPECT_TRUE(request.ignored.empty());
  EXPECT_EQ(Read({"\"/logs/a b.pmlog\""}).path, "\"/logs/a b.pmlog\"");
  EXPECT_EQ(Read({"/logs/a b.pmlog"}).path, "/logs/a b.pmlog");
}

TEST(ReadStartRequest, FurtherArgumentsAreIgnoredNotJoined) {
  const StartRequest request = Read({"a.pmlog", "b.pmlog", "-x"});
  EXPECT_EQ(request.path, "a.pmlog");
  EXPECT_EQ(request.ignored, (std::vector<std::string>{"b.pmlog", "-x"}));
}

TEST(ReadStartRequest, SlashRAloneRegistersAndNothingElseDoes) {
  EXPECT_EQ(Read({"/r"}).action, StartAction::kRegisterOnly);
  EXPECT_FALSE(Read({"/r"}).path);
  const StartRequest withMore = Read({"/r", ""});
  EXPECT_EQ(withMore.action, StartAction::kOpenWindow);
  EXPECT_EQ(withMore.path, "/r");
  EXPECT_EQ(Read({"/r "}).path, "/r ");
}

// `pelmoralog --help` once opened a window saying the file "--help" was missing.
TEST(ReadStartRequest, HelpAndVersionAnswerUnlessAFileHasThatName) {
  EXPECT_EQ(Read({"--help"}).action, StartAction::kPrintUsage);
  EXPECT_EQ(Read({"-h"}).action, StartAction::kPrintUsage);
  EXPECT_EQ(Read({"--version"}).action, StartAction::kPrintVersion);
  EXPECT_EQ(Read({"--help", "x"}).action, StartAction::kOpenWindow);
  EXPECT_NE(StartUsageText().find("Usage: pelmoralog [FILE]"), std::string::npos);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "start-help";
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ofstream("--help") << "";
  const StartRequest named = Read({"--help"});
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(named.action, StartAction::kOpenWindow);
  EXPECT_EQ(named.path, "--help");
}

TEST(ReadStartRequest, NoArgumentOrAnEmptyOneOpensNothing) {
  EXPECT_EQ(Read({}).action, StartAction::kOpenWindow);
  EXPECT_FALSE(Read({}).path);
  EXPECT_FALSE(Read({""}).path);
}

}  // namespace
}  // namespace pelmora
