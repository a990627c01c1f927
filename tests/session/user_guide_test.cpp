/*
 * Checks where the user guide is looked for beside the program, and the message shown when help
 * fails to open.
 */
#include "session/user_guide.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(UserGuidePath, BesideTheProgramsBinFolderWithThePathsOwnSeparator) {
  // The guide path keeps the program's folder, steps up out of it with .., and joins
  // share/doc/pelmoralog/index.html using the separator the path already uses.
  EXPECT_EQ(UserGuidePath("C:\\Program Files\\PelmoraLog\\bin\\pelmoralog.exe"),
            "C:\\Program Files\\PelmoraLog\\bin\\..\\share\\doc\\pelmoralog\\index.html");
  EXPECT_EQ(UserGuidePath("/opt/pelmora/bin/pelmoralog"),
            "/opt/pelmora/bin/../share/doc/pelmoralog/index.html");
  // A folder name that is not ASCII is kept byte for byte.
  EXPECT_EQ(UserGuidePath("/home/\xCE\xB1\xCE\xB2/bin/pelmoralog"),
            "/home/\xCE\xB1\xCE\xB2/bin/../share/doc/pelmoralog/index.html");
  // A program in the root folder still gets a guide path.
  EXPECT_EQ(UserGuidePath("/pelmoralog"), "/../share/doc/pelmoralog/index.html");
}

TEST(UserGuidePath, APathWithoutAFolderNamesNoGuide) {
  EXPECT_EQ(UserGuidePath("pelmoralog.exe"), "");
  EXPECT_EQ(UserGuidePath(""), "");
}

TEST(HelpLaunchFailureText, SaysWhyBelowTheFailure) {
  EXPECT_EQ(HelpLaunchFailureText(kUserGuideMissing),
            "Failed to launch help.\n\nThe user guide is not installed.");
  EXPECT_EQ(HelpLaunchFailureText(""), "Failed to launch help.");
}

}  // namespace
}  // namespace pelmora
