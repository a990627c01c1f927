// pmlog flag --trace: the viewer's Trace This Message on the command line, kept in a flag file as
// a step of its own.

#include <gtest/gtest.h>

#include <string>

#include "cli/command_line.h"
#include "cli/pmlog_fixture.h"

namespace pelmora::test {
namespace {

class PmlogTraceTest : public PmlogTest {
 protected:
  void SetUp() override {
    log_.WriteRecords(
        {MakeRecord(10, 4, 1, 100, "10.0.0.1"), MakeRecord(11, 4, 1, 102, "10.0.0.1", "Μήνυμα-1"),
         MakeRecord(12, 5, 2, 102, "10.0.0.2", "other"), MakeRecord(13, 4, 1, 110, "10.0.0.1"),
         MakeRecord(14, 4, 1, 106, "10.0.0.1"), MakeRecord(15, 4, 3, 100, "10.0.0.3")});
  }
};

TEST_F(PmlogTraceTest, TraceFlagsTheConversationAndIsSavedAsItsStep) {
  ExpectOutput({"flag", path(), "--trace", "Μήνυμα-1", "--indices"}, "1\n3\n4\n");
  ExpectOutput({"flag", path(), "IP Address", "10.0.0.3", "--trace", "other", "--count"}, "2\n");
  const std::string flags = log_.directory() + "/trace.pmflags";
  ExpectOutput({"flag", path(), "--trace", "Μήνυμα-1", "--save-flags", flags, "--count"}, "3\n");
  ExpectOutput({"flag", path(), "--flags", flags, "--unflag", "Event Id", "110", "--indices"},
               "1\n4\n");

  const ProcessResult missing = Pmlog({"flag", path(), "--trace"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("--trace takes a MESSAGEID"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pelmora::test
