/*
 * Tests the text builders for freedesktop files: DesktopExecArgument, DesktopExecLine,
 * DesktopEntryText and MimePackageXml. Each returns an optional that is empty when the input
 * cannot be put into the target format. Escaping is checked by passing results through ParseExec,
 * which reads an Exec value back the way a desktop does, and comparing the resulting words with
 * the original path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/desktop_exec_reader.h"
#include "shell/freedesktop_files.h"

namespace pelmora {
namespace {

using test::ParseExec;

TEST(DesktopExecArgument, PlainPathStaysBare) {
  EXPECT_EQ(DesktopExecArgument("/usr/bin/pelmoralog"), "/usr/bin/pelmoralog");
}

TEST(DesktopExecArgument, ReservedCharactersQuoteAndEscapeAsTheFormatRequires) {
  EXPECT_EQ(DesktopExecArgument("/opt/My Apps/pv"), "\"/opt/My Apps/pv\"");
  // One backslash inside quotes takes four in the file, a dollar sign \\$.
  EXPECT_EQ(DesktopExecArgument("/opt/a\\b"), "\"/opt/a\\\\\\\\b\"");
  // Inside quotes the dollar sign takes a backslash, and the file's string escape then doubles
  // that backslash.
  EXPECT_EQ(DesktopExecArgument("/opt/$HOME/pv"), "\"/opt/\\\\$HOME/pv\"");
  // The path has no reserved character, so it stays bare, and the percent sign is only doubled.
  EXPECT_EQ(DesktopExecArgument("/opt/100%/pv"), "/opt/100%%/pv");
}

TEST(DesktopExecArgument, EveryAwkwardPathReadsBackUnchanged) {
  const std::vector<std::string> paths = {
      "/opt/My Apps/pelmora log",
      "/opt/say \"hi\"/pv",
      "/opt/`id`/pv",
      "/opt/$(id)/pv",
      "/opt/a\\b\\c/pv",
      "/opt/100% sure/pv",
      "/opt/it's/pv",
      "/opt/a;b&c|d/pv",
      "/opt/<x>~#*?/pv",
      "/opt/tab\there/new\nline/pv",
      "/opt/Zürich ñ/pv",
      "/opt/%f/pv",
  };
  for (const std::string& path : paths) {
    const auto exec = DesktopExecArgument(path);
    ASSERT_TRUE(exec) << path;
    // " %f" is appended so that exactly two words must come back, which shows where the quoted
    // argument ends.
    const auto words = ParseExec(*exec + " %f");
    ASSERT_TRUE(words) << *exec;
    ASSERT_EQ(words->size(), 2u) << *exec;
    EXPECT_EQ((*words)[0], path) << *exec;
    EXPECT_EQ((*words)[1], "%f");
  }
}

TEST(DesktopExecArgument, PathsADesktopEntryCannotHoldAreRefused) {
  // An empty path is refused.
  EXPECT_FALSE(DesktopExecArgument(""));
  EXPECT_FALSE(DesktopExecArgument("/opt/\xff\xfe/pv"));           // not UTF-8
  EXPECT_FALSE(DesktopExecArgument("/opt/\xc0\xaf/pv"));           // overlong form of '/'
  EXPECT_FALSE(DesktopExecArgument(std::string("/opt/\x01/pv")));  // control character
}

TEST(DesktopEntryText, NamesTheProgramTheTypeAndTheIcon) {
  const auto entry = DesktopEntryText("/opt/My Apps/pv", true);
  ASSERT_TRUE(entry);
  EXPECT_NE(entry->find("\nExec=\"/opt/My Apps/pv\" %f\n"), std::string::npos);
  EXPECT_NE(entry->find("\nTryExec=/opt/My Apps/pv\n"), std::string::npos);
  EXPECT_NE(entry->find("\nMimeType=application/x-pelmoralog;\n"), std::string::npos);
  EXPECT_NE(entry->find("\nIcon=pelmoralog\n"), std::string::npos);
  EXPECT_NE(entry->find("\nType=Application\n"), std::string::npos);

  const auto withoutIcon = DesktopEntryText("/usr/bin/pv", false);
  ASSERT_TRUE(withoutIcon);
  // With false, no Icon key appears.
  EXPECT_EQ(withoutIcon->find("Icon="), std::string::npos);
  EXPECT_FALSE(DesktopEntryText("/opt/\xff/pv", true));
}

TEST(DesktopExecLine, ProgramPathWithAPercentSignDoesNotStandFirst) {
  // A plain path stands first, followed by the %f field code.
  EXPECT_EQ(DesktopExecLine("/usr/bin/pv"), "/usr/bin/pv %f");
  for (const std::string path : {"/opt/100%/pv", "/opt/50% \"off\" $(id)/pv", "/opt/%f/pv"}) {
    const auto exec = DesktopExecLine(path);
    ASSERT_TRUE(exec) << path;
    const auto words = ParseExec(*exec);
    ASSERT_TRUE(words) << *exec;
    // A path with a percent sign goes through /bin/sh -c instead, so it never stands as the
    // program word: the shell runs "$0", the path, with the remaining arguments.
    ASSERT_EQ(words->size(), 5u) << *exec;
    EXPECT_EQ((*words)[0], "/bin/sh");
    EXPECT_EQ((*words)[1], "-c");
    EXPECT_EQ((*words)[2], "exec \"$0\" \"$@\"");
    EXPECT_EQ((*words)[3], path);
    EXPECT_EQ((*words)[4], "%f");
  }
  // Invalid UTF-8 is refused here too.
  EXPECT_FALSE(DesktopExecLine("/opt/\xff%/pv"));
}

FileAssociation LogAssociation() {
  return {"pmlog", "PelmoraLog.Document", "", "\"/usr/bin/pv\" \"%1\"", "/usr/bin/pv,0"};
}

TEST(MimePackageXml, DefinesTheTypeForTheGlobWithCommentClassAndIcon) {
  const auto xml = MimePackageXml(LogAssociation());
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->find("<mime-type type=\"application/x-pelmoralog\">"), std::string::npos);
  EXPECT_NE(xml->find("<glob pattern=\"*.pmlog\"/>"), std::string::npos);
  EXPECT_NE(xml->find("<comment>Pelmora Log Files</comment>"), std::string::npos);
  EXPECT_NE(xml->find("<pelmora:document-class>PelmoraLog.Document</pelmora:document-class>"),
            std::string::npos);
  EXPECT_NE(xml->find("xmlns:pelmora=\"urn:pelmoralog:file-type\""), std::string::npos);
  EXPECT_NE(xml->find("<icon name=\"pelmoralog\"/>"), std::string::npos);
}

TEST(MimePackageXml, DescriptionBecomesTheCommentEscaped) {
  FileAssociation association = LogAssociation();
  association.description = "Logs <mail> & \"more\"";
  association.iconSource.clear();
  association.documentClass.clear();
  const auto xml = MimePackageXml(association);
  ASSERT_TRUE(xml);
  // The description's <, >, & and " are written as XML entities.
  EXPECT_NE(xml->find("<comment>Logs &lt;mail&gt; &amp; &quot;more&quot;</comment>"),
            std::string::npos);
  // An empty icon source drops the icon element, and an empty document class drops the
  // document-class element.
  EXPECT_EQ(xml->find("<icon"), std::string::npos);
  EXPECT_EQ(xml->find("document-class>"), std::string::npos);
}

TEST(MimePackageXml, ExtensionsThatCannotBeAGlobGiveNoPackage) {
  // Each of these is refused: empty, the glob characters *, ? and brackets, path separators,
  // invalid UTF-8 and a newline.
  for (const char* extension : {"", "p*", "a?b", "[x]", "a/b", "a\\b", "\xff", "a\nb"}) {
    FileAssociation association = LogAssociation();
    association.extension = extension;
    EXPECT_FALSE(MimePackageXml(association)) << extension;
  }
}

}  // namespace
}  // namespace pelmora
