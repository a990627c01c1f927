// The command line of a start on POSIX: the arguments arrive split, and a path is taken as it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/start_request.h"

namespace pelmora {
namespace {

// Puts a program name first, where argv[0] sits on a real start, so each case lists only the
// arguments that follow.
StartRequest Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "pelmoralog");
  return ReadStartRequest(static_cast<int>(arguments.size()), arguments.data());
}

using Paths = std::vector<std::string>;

TEST(ReadStartRequest, OneArgumentIsThePathAsItIsQuotesIncluded) {
  const StartRequest request = Read({"/dir/a\"b.pmlog"});
  EXPECT_EQ(request.action, StartAction::kOpenWindow);
  EXPECT_EQ(request.paths, Paths{"/dir/a\"b.pmlog"});
  // Quotes are not removed here, unlike under the Windows rule: each argument is already one path.
  EXPECT_EQ(Read({"\"/logs/a b.pmlog\""}).paths, Paths{"\"/logs/a b.pmlog\""});
  EXPECT_EQ(Read({"/logs/a b.pmlog"}).paths, Paths{"/logs/a b.pmlog"});
}

// Whether they exist is the window's business: a missing one gets its message there.
TEST(ReadStartRequest, EveryArgumentIsALogInItsOrderNoneJoined) {
  EXPECT_EQ(Read({"b.pmlog", "/logs/G\xC3\xBCnl\xC3\xBCk 2.pmlog", "-x", "logs/"}).paths,
            (Paths{"b.pmlog", "/logs/G\xC3\xBCnl\xC3\xBCk 2.pmlog", "-x", "logs/"}));
  // Empty arguments are dropped rather than opened, while every other argument is kept as a path,
  // options included.
  EXPECT_EQ(Read({"a.pmlog", "", "b.pmlog"}).paths, (Paths{"a.pmlog", "b.pmlog"}));
  EXPECT_EQ(Read({"--version", "a.pmlog"}).paths, (Paths{"--version", "a.pmlog"}));
}

TEST(ReadStartRequest, SlashRAloneRegistersAndNothingElseDoes) {
  EXPECT_EQ(Read({"/r"}).action, StartAction::kRegisterOnly);
  EXPECT_TRUE(Read({"/r"}).paths.empty());
  // An empty argument after /r still counts as a second argument, so /r becomes a path, and the
  // empty one is then dropped.
  const StartRequest withMore = Read({"/r", ""});
  EXPECT_EQ(withMore.action, StartAction::kOpenWindow);
  EXPECT_EQ(withMore.paths, Paths{"/r"});
  EXPECT_EQ(Read({"/r "}).paths, Paths{"/r "});
  EXPECT_EQ(Read({"/r", "a.pmlog"}).paths, (Paths{"/r", "a.pmlog"}));
}

// `pelmoralog --help` once opened a window saying the file "--help" was missing.
TEST(ReadStartRequest, HelpAndVersionAnswerUnlessAFileHasThatName) {
  EXPECT_EQ(Read({"--help"}).action, StartAction::kPrintUsage);
  EXPECT_EQ(Read({"-h"}).action, StartAction::kPrintUsage);
  EXPECT_EQ(Read({"--version"}).action, StartAction::kPrintVersion);
  // Any further argument turns --help back into a path.
  EXPECT_EQ(Read({"--help", "x"}).action, StartAction::kOpenWindow);
  EXPECT_NE(StartUsageText().find("Usage: pelmoralog [FILE|FOLDER]..."), std::string::npos);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "start-help";
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  // The current folder is switched so that the relative name --help resolves to the file just
  // made, and it is put back right after the read.
  std::filesystem::current_path(folder);
  std::ofstream("--help") << "";
  const StartRequest named = Read({"--help"});
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(named.action, StartAction::kOpenWindow);
  EXPECT_EQ(named.paths, Paths{"--help"});
}

TEST(ReadStartRequest, NoArgumentOrAnEmptyOneOpensNothing) {
  EXPECT_EQ(Read({}).action, StartAction::kOpenWindow);
  EXPECT_TRUE(Read({}).paths.empty());
  // Empty arguments alone leave no paths, the same as none at all.
  EXPECT_TRUE(Read({""}).paths.empty());
  EXPECT_TRUE(Read({"", ""}).paths.empty());
}

}  // namespace
}  // namespace pelmora
