/*
 * Checks WithDefaultApplication, which takes the text of a mimeapps list and returns it with
 * application/x-pelmoralog mapped to pelmoralog.desktop in the [Default Applications] group. The
 * cases pin down what stays byte for byte: other groups, comments, spacing and the line ending the
 * file already uses. They also fix where the line goes: after the group's last entry, over an
 * existing entry for the key, or in a new group appended after a blank line. Finally, a second
 * edit of an edited list must change nothing.
 */
#include <gtest/gtest.h>

#include "shell/mimeapps_list.h"

namespace pelmora {
namespace {

// Fixes the type and the desktop file, so each case varies only the list text.
std::string Edit(const std::string& list) {
  return WithDefaultApplication(list, "application/x-pelmoralog", "pelmoralog.desktop");
}

TEST(MimeappsList, EmptyListGetsTheGroupAndTheLine) {
  EXPECT_EQ(Edit(""), "[Default Applications]\napplication/x-pelmoralog=pelmoralog.desktop\n");
}

TEST(MimeappsList, LineJoinsTheExistingGroupAndEverythingElseStays) {
  const std::string list =
      "# my associations\n"
      "[Added Associations]\n"
      "application/x-pelmoralog=other.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "text/plain=editor.desktop\n"
      "# keep me\n"
      "image/png = viewer.desktop;gimp.desktop;\n"
      "\n"
      "[Removed Associations]\n"
      "text/html=browser.desktop;\n";
  const std::string expected =
      "# my associations\n"
      "[Added Associations]\n"
      "application/x-pelmoralog=other.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "text/plain=editor.desktop\n"
      "# keep me\n"
      "image/png = viewer.desktop;gimp.desktop;\n"
      "application/x-pelmoralog=pelmoralog.desktop\n"
      "\n"
      "[Removed Associations]\n"
      "text/html=browser.desktop;\n";
  // The new line lands after the group's last entry and before the blank line that parts it from
  // the next group, so that blank line and the later group keep their places.
  EXPECT_EQ(Edit(list), expected);
}

TEST(MimeappsList, AnotherDefaultIsReplacedInPlace) {
  const std::string list =
      "[Default Applications]\r\n"
      "text/plain=editor.desktop\r\n"
      "application/x-pelmoralog = other.desktop;\r\n"
      "image/png=viewer.desktop\r\n";
  const std::string expected =
      "[Default Applications]\r\n"
      "text/plain=editor.desktop\r\n"
      "application/x-pelmoralog=pelmoralog.desktop\r\n"
      "image/png=viewer.desktop\r\n";
  // The key is matched despite blanks around the equals sign, and the replacement takes the list's
  // CRLF ending.
  EXPECT_EQ(Edit(list), expected);
}

TEST(MimeappsList, ListThatNamesUsFirstIsLeftByteForByte) {
  const std::string list =
      "[Default Applications]\n"
      "application/x-pelmoralog=pelmoralog.desktop;other.desktop;\n"
      "text/plain=editor.desktop";
  // An entry that already names pelmoralog.desktop first counts as done, even with other apps
  // after it and no ending on the last line.
  EXPECT_EQ(Edit(list), list);
  // Editing an edited empty list gives the same text back.
  EXPECT_EQ(Edit(Edit("")), Edit(""));
}

TEST(MimeappsList, MissingGroupIsAppendedAfterABlankLine) {
  // The unended last line gets a line break and then a blank line, so the appended header starts
  // on a line of its own.
  EXPECT_EQ(Edit("[Added Associations]\ntext/plain=editor.desktop;"),
            "[Added Associations]\ntext/plain=editor.desktop;\n\n"
            "[Default Applications]\napplication/x-pelmoralog=pelmoralog.desktop\n");
  // The text already ends in a blank line, so no second one is added.
  EXPECT_EQ(Edit("# only a comment\n\n"),
            "# only a comment\n\n"
            "[Default Applications]\napplication/x-pelmoralog=pelmoralog.desktop\n");
}

TEST(MimeappsList, LastLineWithoutEndingKeepsItsTextWhole) {
  // The added line follows a line break, but it gets no ending of its own, because the original
  // last line had none.
  EXPECT_EQ(Edit("[Default Applications]\ntext/plain=editor.desktop"),
            "[Default Applications]\ntext/plain=editor.desktop\n"
            "application/x-pelmoralog=pelmoralog.desktop");
  EXPECT_EQ(Edit("[Default Applications]"),
            "[Default Applications]\napplication/x-pelmoralog=pelmoralog.desktop");
}

TEST(MimeappsList, SimilarKeysAreOtherKeys) {
  const std::string list =
      "[Default Applications]\n"
      "application/x-pelmoralog-extra=other.desktop\n"
      "#application/x-pelmoralog=other.desktop\n";
  // Neither a longer key that starts with ours nor a commented-out copy counts as our key, so a
  // new line goes after the last real entry, above that comment.
  EXPECT_EQ(Edit(list), list.substr(0, list.find('\n') + 1) +
                            "application/x-pelmoralog-extra=other.desktop\n"
                            "application/x-pelmoralog=pelmoralog.desktop\n"
                            "#application/x-pelmoralog=other.desktop\n");
}

TEST(MimeappsList, FinalCarriageReturnEndsTheLastLineAndASecondEditChangesNothing) {
  const std::string list =
      "[Default Applications]\ntext/html=firefox.desktop\n[Added Associations]\r";
  const std::string once = Edit(list);
  // The final CR ends the [Added Associations] header, so our group stops before it, and the added
  // line uses LF like the group's lines.
  EXPECT_EQ(once,
            "[Default Applications]\ntext/html=firefox.desktop\n"
            "application/x-pelmoralog=pelmoralog.desktop\n[Added Associations]\r");
  // The second run finds the key already set to us.
  EXPECT_EQ(Edit(once), once);
}

TEST(MimeappsList, CrLfListGetsCrLfLines) {
  // The added line copies the list's CRLF ending.
  EXPECT_EQ(Edit("[Default Applications]\r\ntext/plain=editor.desktop\r\n"),
            "[Default Applications]\r\ntext/plain=editor.desktop\r\n"
            "application/x-pelmoralog=pelmoralog.desktop\r\n");
  // The blank line and the appended group use CRLF as well.
  EXPECT_EQ(Edit("[Added Associations]\r\ntext/plain=editor.desktop;\r\n"),
            "[Added Associations]\r\ntext/plain=editor.desktop;\r\n\r\n"
            "[Default Applications]\r\napplication/x-pelmoralog=pelmoralog.desktop\r\n");
}

TEST(MimeappsList, LastLineEndingInALoneCarriageReturnKeepsItsEnd) {
  // The header's CR is its line end: the group is ours, and the file still ends in a CR.
  const std::string list = "[Default Applications]\r";
  const std::string once = Edit(list);
  // The header's lone CR becomes CRLF to part it from the new line, and the new line takes over
  // the lone CR as the file's last ending.
  EXPECT_EQ(once, "[Default Applications]\r\napplication/x-pelmoralog=pelmoralog.desktop\r");
  EXPECT_EQ(Edit(once), once);
  const std::string other = "[Added Associations]\r\ntext/plain=editor.desktop;\r";
  // Here the final lone CR ends an entry in a CRLF list, and everything appended after it uses
  // CRLF.
  EXPECT_EQ(Edit(other),
            "[Added Associations]\r\ntext/plain=editor.desktop;\r\n\r\n"
            "[Default Applications]\r\napplication/x-pelmoralog=pelmoralog.desktop\r\n");
  EXPECT_EQ(Edit(Edit(other)), Edit(other));
}

TEST(MimeappsList, CarriageReturnInsideALineIsText) {
  // Only at the end of the file does a lone CR end a line: here it makes the header no header.
  const std::string list = "[Default Applications]\rx\n";
  // The text already ends in LF, so only the blank line is added before the new group, all in LF.
  EXPECT_EQ(Edit(list),
            list + "\n[Default Applications]\napplication/x-pelmoralog=pelmoralog.desktop\n");
}

}  // namespace
}  // namespace pelmora
