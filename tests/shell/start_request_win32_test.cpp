// The command line of a start on Windows: one text, read from the process itself. The test starts
// a copy of its own program with a command line of its choice; that copy only writes down what it
// read and ends.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/start_request.h"

namespace pelmora {
namespace {

// Names the report file to the child; its presence in the environment is what makes a run the
// reporting copy.
constexpr char kReportVariable[] = "PELMORA_START_REQUEST_REPORT";

// Runs before the tests: in the copy, write the request and end at once.
const bool kIsReportingCopy = [] {
  const char* report = std::getenv(kReportVariable);
  // An unset or empty variable means a normal test run, which goes on to the tests.
  if (report == nullptr || report[0] == '\0') {
    return false;
  }
  // With no arguments given, ReadStartRequest reads the command line of the process itself.
  const StartRequest request = ReadStartRequest(0, nullptr);
  std::string paths = request.paths.empty() ? "no path" : "";
  for (const std::string& path : request.paths) {
    // Each path gets its own line, so a report is the action, then one path: line per path, or no
    // path.
    paths += (paths.empty() ? "path:" : "\npath:") + path;
  }
  if (FILE* file = std::fopen(report, "wb")) {
    std::fprintf(file, "%s\n%s", request.action == StartAction::kRegisterOnly ? "register" : "open",
                 paths.c_str());
    std::fclose(file);
  }
  // _Exit ends the process without running the tests or any exit handlers, so the copy leaves
  // nothing but its report.
  std::_Exit(0);
}();

std::string RequestOfCommandLine(const std::string& arguments) {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  EXPECT_GT(length, 0u);
  char folder[MAX_PATH];
  EXPECT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string report = std::string(folder) + "pelmora-start-request.txt";
  // Otherwise a report left by an earlier run would be read as this run's answer.
  DeleteFileA(report.c_str());
  // Set here so the child inherits it, and cleared once the child is started, since the child
  // keeps its own copy of the environment.
  SetEnvironmentVariableA(kReportVariable, report.c_str());
  // The quoted program path is followed directly by the arguments, so each case's text starts with
  // its own blank when it needs one.
  std::string commandLine = "\"" + std::string(self, length) + "\"" + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableA(kReportVariable, nullptr);
  EXPECT_TRUE(started);
  if (!started) {
    return {};
  }
  // Waits at most 60000 ms for the child to write its report and end.
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::ifstream in(report, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  DeleteFileA(report.c_str());
  return text.str();
}

TEST(ReadStartRequestWin32, QuotedPathsAreJoinedWithTheirQuotesRemoved) {
  // The blanks before the first argument are skipped, and the two quoted names, neither of which
  // exists, become one path without quotes.
  EXPECT_EQ(RequestOfCommandLine("  \"C:\\logs\\a b.pmlog\" \"c.pmlog\""),
            "open\npath:C:\\logs\\a b.pmlog c.pmlog");
}

TEST(ReadStartRequestWin32, SeveralExistingNamesOpenTogether) {
  char temp[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
  const std::string folder = std::string(temp) + "pelmora start names";
  const std::string log = folder + "\\mon day.pmlog";
  CreateDirectoryA(folder.c_str(), nullptr);
  std::ofstream(log, std::ios::binary) << "";
  const std::string read = RequestOfCommandLine(" \"" + log + "\" \"" + folder + "\"");
  DeleteFileA(log.c_str());
  RemoveDirectoryA(folder.c_str());
  EXPECT_EQ(read, "open\npath:" + log + "\npath:" + folder);
}

TEST(ReadStartRequestWin32, ExactlySlashRRegisters) {
  // A trailing blank keeps /r a path, no arguments open nothing, and empty quotes give one empty
  // path.
  EXPECT_EQ(RequestOfCommandLine(" /r"), "register\nno path");
  EXPECT_EQ(RequestOfCommandLine(" /r "), "open\npath:/r ");
  EXPECT_EQ(RequestOfCommandLine(""), "open\nno path");
  EXPECT_EQ(RequestOfCommandLine(" \"\""), "open\npath:");
}

}  // namespace
}  // namespace pelmora
