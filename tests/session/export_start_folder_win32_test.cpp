// The documents folder as Windows names it, and the export starting there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "logmodel/log_file_support.h"
#include "session/export_form.h"
#include "session/export_start_folder.h"
#include "session/export_target.h"
#include "session/window_session.h"
#include "shell/documents_folder.h"

namespace pelmora {
namespace {

TEST(ExportStartFolderWin32, TheDocumentsFolderComesBeforeTheLogsFolder) {
  test::TempLogFile log("a.pmlog");
  log.WriteRecords({test::MakeRecord(1, 1), test::MakeRecord(2, 2)});
  WindowSession window;
  ASSERT_FALSE(window.Open(log.path()).refused);
  const std::optional<std::string> documents = DocumentsFolder();
  std::error_code error;
  if (!documents || !std::filesystem::is_directory(*documents, error)) {
    // A profile without its documents folder: the log's folder is the one left.
    EXPECT_EQ(ExportStartFolder(window.Session()), OpenDialogFolder(window.Session()));
    return;
  }
  // An absolute path with its drive, as the other paths of the program are.
  ASSERT_GE(documents->size(), 3u);
  EXPECT_EQ(documents->substr(1, 2), ":\\");
  const ExportForm form = MakeExportForm(window.Session());
  EXPECT_EQ(form.folder, *documents);
  EXPECT_EQ(form.suggestedPath, *documents + "\\a-flagged.csv");
}

TEST(ExportStartFolderWin32, AReadOnlyFileIsAskedForAsSuch) {
  test::TempLogFile log("b.pmlog");
  log.WriteRecords({test::MakeRecord(1, 1)});
  WindowSession window;
  ASSERT_FALSE(window.Open(log.path()).refused);
  const std::string folder = std::filesystem::path(log.path()).parent_path().string();
  const std::string target = folder + "\\kept.csv";
  {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  const ExportTarget checked = CheckExportTarget(window.Session(), "kept.csv", folder);
  EXPECT_TRUE(checked.readOnly);
  EXPECT_EQ(ReadOnlyAnswer(checked), ReadOnlyTarget::kReplace);
  const WindowUpdate exported = window.Export(ExportChoice::kAllRecords, ExportFormat::kCsv,
                                              checked.path, {}, ReadOnlyAnswer(checked));
  EXPECT_FALSE(exported.message) << *exported.message;
  // Replaced, and read-only as before.
  EXPECT_NE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  // The log's folder goes with the log, which a read-only file would stop.
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace pelmora
