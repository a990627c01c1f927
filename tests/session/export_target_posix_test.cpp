/*
 * Tests how an export destination typed by the user is checked against the open session, and how
 * the export form is filled in. The fixture writes a two-record log, opens it in a LogSession and
 * keeps the log's folder. Every CheckExportTarget call then uses that folder as the base for
 * relative names. The cases cover refusing the open log under any spelling, resolving relative
 * names, asking before replacing a file, the form's labels and suggested path, and the path
 * helpers for extensions and trimming.
 */
#include "session/export_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "logmodel/log_file_support.h"
#include "session/export_form.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

class ExportTargetTest : public testing::Test {
 protected:
  void SetUp() override {
    log_.WriteRecords({MakeRecord(1, 1, 1, 135), MakeRecord(2, 2, 2, 100)});
    // A fatal failure here stops SetUp, so no test body runs against a session that failed to
    // load.
    ASSERT_EQ(session_.Open(log_.path()).outcome, OpenOutcome::kLoaded);
    // The folder is taken from the temporary log's own path, so relative names resolve next to the
    // open log.
    folder_ = std::filesystem::path(log_.path()).parent_path().string();
  }

  // The non-ASCII file name makes every check run on a path that is not plain ASCII.
  TempLogFile log_{"Журнал.pmlog"};
  LogSession session_;
  std::string folder_;
};

// Typing the open log's own name in the export dialog once turned a log into a CSV file.
TEST_F(ExportTargetTest, TheOpenLogIsRefusedHoweverItIsNamed) {
  const std::string linked = folder_ + "/second name.pmlog";
  // A hard link and a symlink reach the same file under other names, so the refusal cannot rest on
  // comparing the typed strings alone.
  std::filesystem::create_hard_link(log_.path(), linked);
  const std::string symlinked = folder_ + "/link.pmlog";
  std::filesystem::create_symlink(log_.path(), symlinked);
  // The five spellings are the full path, the bare name resolved in folder_, a dotted detour that
  // folds back to the same name, the hard link and the symlink.
  for (const std::string& typed : {log_.path(), std::string("Журнал.pmlog"),
                                   std::string("./sub/../Журнал.pmlog"), linked, symlinked}) {
    const ExportTarget target = CheckExportTarget(session_, typed, folder_);
    EXPECT_FALSE(target.refusal.empty()) << typed;
    // The refusal is matched by substring, so the wording around this phrase may change without
    // breaking the test.
    EXPECT_NE(target.refusal.find("is the log that is open"), std::string::npos) << typed;
  }
}

TEST_F(ExportTargetTest, ARelativeNameIsTakenInTheFolderShownAndAnExistingFileIsAskedFor) {
  const ExportTarget fresh = CheckExportTarget(session_, "out.csv", folder_);
  EXPECT_EQ(fresh.path, folder_ + "/out.csv");
  EXPECT_TRUE(fresh.refusal.empty());
  EXPECT_FALSE(fresh.replaces);

  // Writing the file first turns the same call into the replace case, which ReplaceQuestion words
  // with the full path.
  std::ofstream(folder_ + "/out.csv") << "old";
  const ExportTarget existing = CheckExportTarget(session_, "out.csv", folder_);
  EXPECT_TRUE(existing.refusal.empty());
  EXPECT_TRUE(existing.replaces);
  EXPECT_EQ(ReplaceQuestion(existing),
            folder_ + "/out.csv already exists.\nDo you want to replace it?");

  EXPECT_FALSE(CheckExportTarget(session_, folder_, "/").refusal.empty());  // a folder
  // An empty name is refused as well.
  EXPECT_FALSE(CheckExportTarget(session_, "", folder_).refusal.empty());
}

TEST_F(ExportTargetTest, TheFormOffersEveryChoiceWithItsCountAndTheSessionsFirstChoice) {
  ExportForm form = MakeExportForm(session_);
  // Each label carries its count in brackets; with nothing flagged or selected, only All records
  // counts the two written records.
  EXPECT_EQ(form.choiceLabels[0], "&Flagged records (0)");
  EXPECT_EQ(form.choiceLabels[1], "&Selected rows (0)");
  EXPECT_EQ(form.choiceLabels[2], "&All records (2)");
  // With nothing selected the form starts on flagged records, and the suggested name is the log's
  // stem plus "-flagged.csv" in the log's folder.
  EXPECT_EQ(form.initialChoice, ExportChoice::kFlaggedRecords);
  EXPECT_EQ(form.folder, folder_);
  EXPECT_EQ(form.suggestedPath, folder_ + "/Журнал-flagged.csv");

  // Selecting one row makes the form start on selected rows instead; EmptyExportText gives an
  // empty string for a choice that has something to export.
  session_.Selection().SelectOnly(1);
  form = MakeExportForm(session_);
  EXPECT_EQ(form.initialChoice, ExportChoice::kSelectedRows);
  EXPECT_EQ(EmptyExportText(session_, ExportChoice::kFlaggedRecords),
            "Nothing to export: no record is flagged.");
  EXPECT_EQ(EmptyExportText(session_, ExportChoice::kSelectedRows), "");
}

TEST(ExportFormTest, TheExtensionFollowsTheFormatOnlyWhileItIsOneOfTheFormats) {
  // The extension is swapped only when it belongs to one of the formats, so ".data" stays as
  // typed.
  EXPECT_EQ(PathForFormat("/x/a.csv", ExportFormat::kJsonLines), "/x/a.jsonl");
  EXPECT_EQ(PathForFormat("/x/a.jsonl", ExportFormat::kCopyText), "/x/a.txt");
  EXPECT_EQ(PathForFormat("/x/a.data", ExportFormat::kCsv), "/x/a.data");
  // ExportFormatAt maps a list index to a format: -1, outside the list, falls back to kCsv.
  EXPECT_EQ(ExportFormatAt(-1), ExportFormat::kCsv);
  EXPECT_EQ(ExportFormatAt(0), ExportFormat::kCsvSpreadsheet);  // spreadsheets open most exports
  EXPECT_EQ(ExportFormatAt(2), ExportFormat::kJsonLines);
  // Only leading and trailing spaces and tabs go; the inner space stays.
  EXPECT_EQ(TrimmedExportPath("  a b.csv \t"), "a b.csv");
}

}  // namespace
}  // namespace pelmora
