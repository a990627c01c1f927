// The log named through a symbolic link, a hard link or a path relative to the working folder is
// still the log: an export onto it is refused and the log stays as it was.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "logmodel/record_export.h"

namespace pelmora {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(RecordExportPosix, TheLogThroughAnyLinkOrRelativePathIsRefused) {
  test::TempLogFile file("journal.pmlog");
  file.WriteRecords({test::MakeRecord(1, 2, 3, 4, "10.0.0.1", "m", "δοκιμή")});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  const std::string before = ReadWhole(file.path());
  const std::string symbolic = file.directory() + "/symbolic.csv";
  const std::string hard = file.directory() + "/hard.csv";
  ASSERT_EQ(::symlink("journal.pmlog", symbolic.c_str()), 0);
  ASSERT_EQ(::link(file.path().c_str(), hard.c_str()), 0);

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(file.directory());
  for (const std::string& spelling :
       {std::string("journal.pmlog"), std::string("./journal.pmlog"), symbolic, hard}) {
    SCOPED_TRACE(spelling);
    AllRecordsSource source(log.RecordCount());
    const ExportResult result =
        ExportRecordsToFile(log, source, ExportFormat::kJsonLines, spelling, {});
    EXPECT_EQ(result.outcome, ExportOutcome::kFailed);
    EXPECT_EQ(result.refusal, ExportRefusal::kSameFileAsLog);
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadWhole(file.path()), before);
  EXPECT_EQ(ReadWhole(hard), before);
  EXPECT_TRUE(std::filesystem::is_symlink(symbolic));
}

}  // namespace
}  // namespace pelmora
