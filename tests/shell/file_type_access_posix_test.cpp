/*
 * Tests CGCFileTypeAccess on POSIX. There its registry-style writes are recorded as
 * ClassesRootEntry values and are also turned into freedesktop files below a temporary XDG home.
 * Fill sets four of the five fields, and Described flattens each entry to "subKey[valueName]=text"
 * so that whole write sequences compare as string vectors. The tests cover empty and null fields,
 * the fixed order of RegisterAll's six writes, the steps that write nothing when their field is
 * empty, SetRegistryString's argument checks, and that a derived class's RegisterExtra1 runs after
 * the built-in steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/file_type_access.h"
#include "shell/last_error.h"
#include "shell/temp_xdg_home.h"

namespace pelmora {
namespace {

using test::StampsBelow;
using test::TempXdgHome;

constexpr char kExe[] = "/opt/Pelmora Apps/pelmoralog";
// The %1 in the open command is where the document path goes; the desktop entry written from it
// uses %f instead, as EmptyClassWritesNoClassKeyButTheExtensionStillWorks checks.
constexpr char kCommand[] = "\"/opt/Pelmora Apps/pelmoralog\" \"%1\"";
constexpr char kIcon[] = "/opt/Pelmora Apps/pelmoralog,0";

void Fill(CGCFileTypeAccess& access) {
  access.SetExtension("pmlog");
  access.SetOpenCommand(kCommand);
  access.SetDocumentClass("PelmoraLog.Document");
  access.SetIconSource(kIcon);
}

std::vector<std::string> Described(const std::vector<ClassesRootEntry>& entries) {
  std::vector<std::string> described;
  for (const ClassesRootEntry& entry : entries) {
    described.push_back(entry.subKey + "[" + entry.valueName + "]=" + entry.text);
  }
  return described;
}

TEST(FileTypeAccess, FieldsStartEmptyAndNullTextGivesEmpty) {
  CGCFileTypeAccess access;
  EXPECT_EQ(access.Extension(), "");
  Fill(access);
  access.SetDocumentDescription("Logs");
  EXPECT_EQ(access.OpenCommand(), kCommand);
  // Passing nullptr to a setter stores an empty string; it does not keep the old value.
  access.SetExtension(nullptr);
  access.SetDocumentDescription(nullptr);
  EXPECT_EQ(access.Extension(), "");
  EXPECT_EQ(access.DocumentDescription(), "");
  // ClearAll empties the fields that are still set as well.
  access.ClearAll();
  EXPECT_EQ(access.DocumentClass(), "");
  EXPECT_EQ(access.OpenCommand(), "");
  EXPECT_EQ(access.IconSource(), "");
}

TEST(FileTypeAccess, RegisterAllWritesTheSixEntriesInOrder) {
  const TempXdgHome home;
  CGCFileTypeAccess access;
  Fill(access);
  EXPECT_TRUE(access.RegisterAll());
  const std::vector<std::string> expected = {
      ".pmlog[]=PelmoraLog.Document",
      std::string(".pmlog\\shell\\open\\command[]=") + kCommand,
      std::string(".pmlog\\DefaultIcon[]=") + kIcon,
      "PelmoraLog.Document[]=",  // the empty description is still written
      std::string("PelmoraLog.Document\\DefaultIcon[]=") + kIcon,
      std::string("PelmoraLog.Document\\shell\\open\\command[]=") + kCommand,
  };
  EXPECT_EQ(Described(access.WrittenEntries()), expected);
}

TEST(FileTypeAccess, EmptyExtensionWritesNothingAtAll) {
  const TempXdgHome home;
  CGCFileTypeAccess access;
  Fill(access);
  access.SetExtension("");
  // With no extension the step still reports success but records no entry.
  EXPECT_TRUE(access.RegisterExtensionKey());
  EXPECT_TRUE(access.WrittenEntries().empty());
  EXPECT_TRUE(access.RegisterAll());
  // The document class alone names no file type, so no desktop file appears either.
  EXPECT_EQ(access.WrittenEntries().size(), 3u);
  // No file at all below the root, so no mime package either.
  EXPECT_TRUE(StampsBelow(home.Root()).empty());
}

TEST(FileTypeAccess, EmptyClassWritesNoClassKeyButTheExtensionStillWorks) {
  const TempXdgHome home;
  CGCFileTypeAccess access;
  Fill(access);
  access.SetDocumentClass(nullptr);
  EXPECT_TRUE(access.RegisterDocumentKey());
  EXPECT_TRUE(access.WrittenEntries().empty());
  EXPECT_TRUE(access.RegisterAll());
  const std::vector<std::string> expected = {
      ".pmlog[]=",
      std::string(".pmlog\\shell\\open\\command[]=") + kCommand,
      std::string(".pmlog\\DefaultIcon[]=") + kIcon,
  };
  EXPECT_EQ(Described(access.WrittenEntries()), expected);
  const std::string package = test::ReadText(home.DataHome() + "/mime/packages/pelmoralog.xml");
  EXPECT_NE(package.find("<glob pattern=\"*.pmlog\"/>"), std::string::npos);
  EXPECT_EQ(package.find("document-class"), std::string::npos);
  // The desktop entry runs the program with %f, not with the %1 of the open command.
  EXPECT_NE(test::ReadText(home.DataHome() + "/applications/pelmoralog.desktop")
                .find("Exec=\"/opt/Pelmora Apps/pelmoralog\" %f"),
            std::string::npos);
}

TEST(FileTypeAccess, NoCommandAndNoIconLeaveOnlyTheType) {
  const TempXdgHome home;
  CGCFileTypeAccess access;
  access.SetExtension("pmlog");
  access.SetDocumentClass("PelmoraLog.Document");
  EXPECT_TRUE(access.RegisterAll());
  EXPECT_EQ(Described(access.WrittenEntries()),
            (std::vector<std::string>{".pmlog[]=PelmoraLog.Document", "PelmoraLog.Document[]="}));
  const auto files = StampsBelow(home.DataHome());
  EXPECT_TRUE(files.count("mime/packages/pelmoralog.xml"));
  EXPECT_FALSE(files.count("applications/pelmoralog.desktop"));
  EXPECT_FALSE(files.count("icons/hicolor/48x48/apps/pelmoralog.png"));
  // The config home stays empty, so no mimeapps.list default is written when there is no desktop
  // entry.
  EXPECT_TRUE(StampsBelow(home.ConfigHome()).empty());
}

TEST(FileTypeAccess, SetRegistryStringRefusesBadArgumentsAndCreatesNothing) {
  const TempXdgHome home;
  CGCFileTypeAccess access;
  FileTypeWriter* root = access.ClassesRoot();
  struct Call {
    FileTypeWriter* root;
    const char* subKey;
    const char* valueName;
    const char* text;
  };
  // Each call has exactly one bad argument: a null root, a null or empty subKey, a null valueName
  // or a null text. An empty valueName on its own is allowed.
  const Call refused[] = {
      {nullptr, ".pmlog", "", "x"},   {root, nullptr, "", "x"},      {root, "", "", "x"},
      {root, ".pmlog", nullptr, "x"}, {root, ".pmlog", "", nullptr},
  };
  for (const Call& call : refused) {
    // The code is cleared before each call, so a match proves that this refusal set it.
    SetLastErrorCode(0);
    EXPECT_FALSE(access.SetRegistryString(call.root, call.subKey, call.valueName, call.text));
    EXPECT_EQ(LastErrorCode(), kErrorInvalidArgument);
  }
  EXPECT_TRUE(access.WrittenEntries().empty());
  // Commit runs so that any pending files would be written; none appear.
  access.ClassesRoot()->Commit();
  EXPECT_TRUE(StampsBelow(home.Root()).empty());

  // Empty text is accepted and recorded as an entry whose text is empty.
  EXPECT_TRUE(access.SetRegistryString(root, ".pmlog", "", ""));
  ASSERT_EQ(access.WrittenEntries().size(), 1u);
  EXPECT_EQ(access.WrittenEntries()[0].text, "");
}

// A derived class adds its keys through the two extra steps, which run after the others.
class WithExtraKey : public CGCFileTypeAccess {
 public:
  bool RegisterExtra1() override {
    // m_documentClass is read straight from the base class, and the result of SetRegistryString is
    // ignored.
    SetRegistryString(ClassesRoot(), (m_documentClass + "\\CurVer").c_str(), "",
                      "PelmoraLog.Document.4");
    return true;
  }
};

TEST(FileTypeAccess, ExtraStepsOfADerivedClassRunLast) {
  const TempXdgHome home;
  WithExtraKey access;
  Fill(access);
  EXPECT_TRUE(access.RegisterAll());
  // The six ordinary entries plus the one from RegisterExtra1.
  ASSERT_EQ(access.WrittenEntries().size(), 7u);
  EXPECT_EQ(access.WrittenEntries().back().subKey, "PelmoraLog.Document\\CurVer");
}

}  // namespace
}  // namespace pelmora
