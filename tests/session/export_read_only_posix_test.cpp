// A read-only file at the export's target: asked for, and replaced only on the user's word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "logmodel/log_file_support.h"
#include "session/export_target.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using test::TempLogFile;

// Reads the whole file, so a test can tell whether the export replaced the "old" text.
std::string Content(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ExportReadOnlyTest : public testing::Test {
 protected:
  // Each test starts with an open two-record log and a file named with non-ASCII characters beside
  // it, holding "old".
  void SetUp() override {
    log_.WriteRecords({MakeRecord(1, 1, 1, 135), MakeRecord(2, 2, 2, 100)});
    ASSERT_FALSE(window_.Open(log_.path()).refused);
    folder_ = fs::path(log_.path()).parent_path().string();
    target_ = folder_ + "/Ξένο.csv";
    std::ofstream(target_) << "old";
  }

  // The answer derived from the checked target is passed as the user's agreement to replace a
  // read-only file.
  WindowUpdate Export(const ExportTarget& agreed) {
    return window_.Export(ExportChoice::kAllRecords, ExportFormat::kCsv, agreed.path, {},
                          ReadOnlyAnswer(agreed));
  }

  TempLogFile log_{"log.pmlog"};
  WindowSession window_;
  std::string folder_;
  std::string target_;
};

TEST_F(ExportReadOnlyTest, AReadOnlyFileIsAskedForAndReplacedOnYes) {
  // Mode 0444 leaves no write permission for anyone, so the target is read-only.
  ASSERT_EQ(::chmod(target_.c_str(), 0444), 0);
  // A bare file name is resolved against the folder, and the question quotes the full path.
  const ExportTarget target = CheckExportTarget(window_.Session(), "Ξένο.csv", folder_);
  EXPECT_TRUE(target.refusal.empty());
  EXPECT_TRUE(target.replaces);
  EXPECT_TRUE(target.readOnly);
  EXPECT_EQ(ReplaceQuestion(target), target_ + " is read-only.\nDo you want to replace it?");
  EXPECT_EQ(ReadOnlyAnswer(target), ReadOnlyTarget::kReplace);

  const WindowUpdate exported = Export(target);
  EXPECT_FALSE(exported.message) << *exported.message;
  EXPECT_NE(Content(target_), "old");
  // The replacement keeps the file read-only, as it was.
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(ExportReadOnlyTest, WithoutTheUsersWordAReadOnlyFileIsKept) {
  ASSERT_EQ(::chmod(target_.c_str(), 0444), 0);
  // Without an answer argument the export refuses the read-only file, says so in its message and
  // leaves the content as it was.
  const WindowUpdate refused =
      window_.Export(ExportChoice::kAllRecords, ExportFormat::kCsv, target_, {});
  ASSERT_TRUE(refused.message);
  EXPECT_NE(refused.message->find("read-only"), std::string::npos) << *refused.message;
  EXPECT_EQ(Content(target_), "old");
}

TEST_F(ExportReadOnlyTest, AWritableFileIsOnlyAskedForAsAnExistingOne) {
  const ExportTarget target = CheckExportTarget(window_.Session(), target_, folder_);
  EXPECT_TRUE(target.replaces);
  EXPECT_FALSE(target.readOnly);
  EXPECT_EQ(ReplaceQuestion(target), target_ + " already exists.\nDo you want to replace it?");
  // The existing file is writable, so the read-only answer stays kRefuse; only the question about
  // an existing file applies.
  EXPECT_EQ(ReadOnlyAnswer(target), ReadOnlyTarget::kRefuse);
  // A new file is neither.
  const ExportTarget fresh = CheckExportTarget(window_.Session(), "new.csv", folder_);
  // A name that does not exist yet is not read-only and gets kRefuse.
  EXPECT_FALSE(fresh.readOnly);
  EXPECT_EQ(ReadOnlyAnswer(fresh), ReadOnlyTarget::kRefuse);
}

}  // namespace
}  // namespace pelmora
