// pmlog on Windows: paths in the system's own form, and logs that another program holds open.

#include <windows.h>

#include <string>
#include <vector>

#include "logmodel/wide_text.h"
#include "pmlog_fixture.h"

namespace pelmora::test {
namespace {

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') {
      c = '\\';
    }
  }
  return path;
}

TEST_F(PmlogTest, BackslashPathsWithBlanksArePassedWhole) {
  const std::string folder = Backslashed(log_.directory()) + "\\logs with blanks";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string copy = folder + "\\mail log.pmlog";
  ASSERT_TRUE(CopyFileA(path().c_str(), copy.c_str(), TRUE));
  ExpectOutput({"dump", copy}, ExportOf({0, 1, 2, 3}));
  ExpectOutput({"flag", copy, "Event Id", "135", "--indices"}, "0\n3\n");
  ASSERT_TRUE(DeleteFileA(copy.c_str()));
  RemoveDirectoryA(folder.c_str());
}

TEST_F(PmlogTest, LogWrittenWithReadSharingIsRead) {
  const HANDLE server = CreateFileA(path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  ExpectOutput({"info", path()}, "records: 4\ntime-base: 0\n");
  CloseHandle(server);
}

TEST_F(PmlogTest, LogHeldWithoutReadSharingExitsOne) {
  const HANDLE holder = CreateFileA(path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ExpectUnreadable(path(), "Permission denied");
  CloseHandle(holder);
  ExpectOutput({"info", path()}, "records: 4\ntime-base: 0\n");
}

// Names outside the ANSI code page reach pmlog whole through the wide command line, and a
// message naming such a file reaches a redirected stderr as the UTF-8 bytes.
TEST_F(PmlogTest, NamesOutsideTheCodePageAreOpenedAndNamedInUtf8) {
  for (const char* name : {"Журнал.pmlog", "Günlük kayıt.pmlog"}) {
    SCOPED_TRACE(name);
    const TempLogFile log(name);
    log.WriteRecords(SampleRecords());
    ExpectOutput({"info", log.path()}, "records: 4\ntime-base: 0\n");
    ExpectOutput({"dump", log.path(), "--first", "3"}, ExportOf({3}));
    const std::string missing = log.directory() + "\\Встреча нет.pmlog";
    ExpectUnreadable(missing, "No such file or directory");
  }
}

TEST_F(PmlogTest, ExportToANonAsciiPathWritesThatFile) {
  const std::string target = log_.directory() + "\\Отчёт ÖZTÜRK.csv";
  const ProcessResult r = Pmlog({"export", path(), "--format", "csv", "--output", target});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(target).c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// Without --encoding a log is read as the window reads it: the Unicode arguments find the text of a
// UTF-8 log and of a log in the ANSI code page alike, without regard to case.
TEST_F(PmlogTest, WithoutAnEncodingUnicodeArgumentsFindUtf8AndCodePageText) {
  const TempLogFile utf8("utf8.pmlog");
  utf8.WriteRecords({MakeRecord(1, 1, 1, 1, "", "", "Встреча ÖZTÜRK"), MakeRecord(2)});
  ExpectOutput({"flag", utf8.path(), "Description", "öztürk", "--indices"}, "0\n");
  ExpectOutput({"flag", utf8.path(), "Description", "ВСТРЕЧА", "--indices"}, "0\n");
  const TempLogFile legacy("legacy.pmlog");
  legacy.WriteRecords({MakeRecord(1), MakeRecord(2, 1, 1, 1, "", "", "mu\xF1oz")});
  ExpectOutput({"flag", legacy.path(), "Description", "MUÑOZ", "--indices"}, "1\n");
}

}  // namespace
}  // namespace pelmora::test
