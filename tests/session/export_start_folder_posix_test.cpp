// Where File > Export starts: the last export's folder, else the documents folder, else the log's.
#include "session/export_start_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "logmodel/log_file_support.h"
#include "session/export_form.h"
#include "session/window_session.h"
#include "shell/documents_folder.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using test::TempLogFile;

// Each test has a configuration folder and a home folder of its own (the settings tests'
// listener points XDG_CONFIG_HOME and HOME there); neither exists until a test makes it.
class ExportStartFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    log_.WriteRecords({MakeRecord(1, 1, 1, 135), MakeRecord(2, 2, 2, 100)});
    ASSERT_FALSE(window_.Open(log_.path()).refused);
    ASSERT_TRUE(window_.Session().HasLog());
    logFolder_ = fs::path(log_.path()).parent_path().string();
    home_ = std::getenv("HOME");
    config_ = std::getenv("XDG_CONFIG_HOME");
  }

  void MakeHome() { fs::create_directories(home_); }

  void WriteUserDirs(const std::string& text) {
    fs::create_directories(config_);
    std::ofstream(config_ + "/user-dirs.dirs") << text;
  }

  // Exports every record to `path`, as the dialog's OK does once the user agreed.
  WindowUpdate ExportTo(const std::string& path) {
    return window_.Export(ExportChoice::kAllRecords, ExportFormat::kCsv, path, {});
  }

  TempLogFile log_{"Günlük.pmlog"};
  WindowSession window_;
  std::string logFolder_;
  std::string home_;
  std::string config_;
};

TEST_F(ExportStartFolderTest, WithoutAnyOtherFolderTheLogsFolderIsOffered) {
  const ExportForm form = MakeExportForm(window_.Session());
  EXPECT_EQ(form.folder, logFolder_);
  EXPECT_EQ(form.suggestedPath, logFolder_ + "/Günlük-flagged.csv");
}

TEST_F(ExportStartFolderTest, TheDocumentsFolderOfUserDirsComesBeforeTheLogsFolder) {
  MakeHome();
  const std::string documents = home_ + "/Документы";
  fs::create_directories(documents);
  WriteUserDirs(
      "# written by the desktop\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");
  const ExportForm form = MakeExportForm(window_.Session());
  EXPECT_EQ(form.folder, documents);
  // The name stays the log's, placed in that folder.
  EXPECT_EQ(form.suggestedPath, documents + "/Günlük-flagged.csv");
}

TEST_F(ExportStartFolderTest, WithoutADocumentsEntryOrItsFolderTheHomeFolderIsTaken) {
  MakeHome();
  EXPECT_EQ(ExportStartFolder(window_.Session()), home_);  // no user-dirs.dirs at all
  WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Removed\"\n");
  EXPECT_EQ(ExportStartFolder(window_.Session()), home_);
  // Without a home folder either, the log's folder.
  fs::remove_all(home_);
  EXPECT_EQ(ExportStartFolder(window_.Session()), logFolder_);
}

TEST_F(ExportStartFolderTest, UserDirsIsReadAsTheShellWouldReadIt) {
  MakeHome();
  const std::string absolute = fs::path(config_).parent_path().string() + "/my \"docs\"";
  fs::create_directories(absolute);
  fs::create_directories(home_ + "/First");
  // A relative value names nothing, an escaped quote is part of the name, the last entry wins.
  WriteUserDirs(
      "XDG_DOCUMENTS_DIR=\"Documents\"\n"
      "  XDG_DOCUMENTS_DIR=\"$HOME/First\"\n"
      "XDG_DOCUMENTS_DIR=\"" +
      fs::path(absolute).parent_path().string() +
      "/my \\\"docs\\\"\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n");
  EXPECT_EQ(DocumentsFolder(), std::optional<std::string>(absolute));
  WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/First/\"\n");
  EXPECT_EQ(DocumentsFolder(), std::optional<std::string>(home_ + "/First"));
}

TEST_F(ExportStartFolderTest, TheLastExportsFolderComesFirstAndOutlivesTheWindow) {
  MakeHome();
  const std::string target = home_ + "/exports ü";
  fs::create_directories(target);
  const WindowUpdate exported = ExportTo(target + "/all.csv");
  ASSERT_FALSE(exported.message) << *exported.message;
  EXPECT_EQ(MakeExportForm(window_.Session()).folder, target);

  // Another window, later: the store still holds it.
  WindowSession later;
  ASSERT_FALSE(later.Open(log_.path()).refused);
  const ExportForm form = MakeExportForm(later.Session());
  EXPECT_EQ(form.folder, target);
  EXPECT_EQ(form.suggestedPath, target + "/Günlük-flagged.csv");
}

TEST_F(ExportStartFolderTest, AFailedExportLeavesTheFolderAndAVanishedOneIsPassedOver) {
  MakeHome();
  const std::string first = home_ + "/first";
  fs::create_directories(first);
  ASSERT_FALSE(ExportTo(first + "/all.csv").message);

  // Nothing was written: the folder stays the last one written to.
  const WindowUpdate failed = ExportTo(home_ + "/no such folder/all.csv");
  ASSERT_TRUE(failed.message);
  EXPECT_EQ(ExportStartFolder(window_.Session()), first);

  fs::remove_all(first);
  EXPECT_EQ(ExportStartFolder(window_.Session()), home_);
}

}  // namespace
}  // namespace pelmora
