// The Windows command line as the program takes it apart.
#include <gtest/gtest.h>

#include "winviewer/command_line.h"

namespace pelmora::win {
namespace {

// CommandLineTail skips the program name, quoted or not, and the blanks and tabs after it.
// Whatever follows stays exactly as typed, including trailing blanks. A null line, or a line
// holding only the name, gives the empty string.
TEST(CommandLineTest, TheProgramNameAndTheBlanksAfterItAreSkipped) {
  EXPECT_EQ(CommandLineTail(R"("C:\Program Files\PelmoraLog\pelmoralog.exe" "C:\logs\a b.pmlog")"),
            R"("C:\logs\a b.pmlog")");
  EXPECT_EQ(CommandLineTail("pelmoralog.exe   \t x.pmlog  "), "x.pmlog  ");  // the end is kept
  EXPECT_EQ(CommandLineTail("pelmoralog.exe"), "");
  EXPECT_EQ(CommandLineTail(R"("pelmoralog.exe")"), "");
  EXPECT_EQ(CommandLineTail(nullptr), "");
}

// Registering alone needs a tail of exactly "/r": a trailing blank, a capital R or no tail at all
// does not count.
TEST(CommandLineTest, OnlyExactlySlashRRegistersAlone) {
  EXPECT_TRUE(IsRegisterOnly(CommandLineTail("pelmoralog.exe /r")));
  EXPECT_FALSE(IsRegisterOnly(CommandLineTail("pelmoralog.exe /r ")));
  EXPECT_FALSE(IsRegisterOnly(CommandLineTail("pelmoralog.exe /R")));
  EXPECT_FALSE(IsRegisterOnly(CommandLineTail("pelmoralog.exe")));
}

// PathFromCommandLine drops every double quote and keeps the rest as one path, so two quoted names
// come out joined by their blank.
TEST(CommandLineTest, EveryDoubleQuoteIsRemovedAndTheRestIsOnePath) {
  EXPECT_EQ(PathFromCommandLine(R"("C:\logs\a b.pmlog")"), R"(C:\logs\a b.pmlog)");
  EXPECT_EQ(PathFromCommandLine(R"("a.pmlog" "b.pmlog")"), "a.pmlog b.pmlog");
  EXPECT_EQ(PathFromCommandLine(R"("")"), "");
}

}  // namespace
}  // namespace pelmora::win
