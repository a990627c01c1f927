/*
 * Checks the open command written for a file association and how it is read back. OpenCommandFor
 * quotes both the program path and the %1 placeholder. ExecutableOfOpenCommand recovers the path
 * from that form or from one with a bare path, and IconSourceFor names icon 0 of the program.
 */
#include <gtest/gtest.h>

#include "shell/open_command.h"

namespace pelmora {
namespace {

TEST(OpenCommand, QuotesTheProgramPathAsWellAsThePlaceholder) {
  EXPECT_EQ(OpenCommandFor("C:\\Program Files\\View\\pv.exe"),
            "\"C:\\Program Files\\View\\pv.exe\" \"%1\"");
  EXPECT_EQ(OpenCommandFor("/usr/bin/pelmoralog"), "\"/usr/bin/pelmoralog\" \"%1\"");
}

TEST(OpenCommand, ProgramIsReadBackFromBothQuotingForms) {
  const std::string withBlanks = "C:\\Program Files\\View\\pv.exe";
  EXPECT_EQ(ExecutableOfOpenCommand(OpenCommandFor(withBlanks)), withBlanks);
  // The older form leaves the program path bare; the whole text before the placeholder is it.
  EXPECT_EQ(ExecutableOfOpenCommand(withBlanks + " \"%1\""), withBlanks);
  EXPECT_EQ(ExecutableOfOpenCommand("/opt/a b/pelmoralog \"%1\""), "/opt/a b/pelmoralog");
}

TEST(OpenCommand, QuoteCharactersInsideThePathBelongToIt) {
  const std::string odd = "/tmp/say \"hi\"/pelmoralog";
  // Inner quotes survive the round trip, so the reading cannot stop at the first closing quote.
  EXPECT_EQ(ExecutableOfOpenCommand(OpenCommandFor(odd)), odd);
}

TEST(OpenCommand, OtherFormsNameNoProgram) {
  // Empty text, an unquoted placeholder, text after the placeholder, a blank path and an empty
  // quoted path all give no program.
  EXPECT_FALSE(ExecutableOfOpenCommand(""));
  EXPECT_FALSE(ExecutableOfOpenCommand("pv.exe %1"));
  EXPECT_FALSE(ExecutableOfOpenCommand("pv.exe \"%1\" /x"));
  EXPECT_FALSE(ExecutableOfOpenCommand(" \"%1\""));
  EXPECT_FALSE(ExecutableOfOpenCommand("\"\" \"%1\""));
}

TEST(OpenCommand, IconSourceIsTheFirstIconOfTheProgram) {
  EXPECT_EQ(IconSourceFor("C:\\Program Files\\View\\pv.exe"), "C:\\Program Files\\View\\pv.exe,0");
}

}  // namespace
}  // namespace pelmora
