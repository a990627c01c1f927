// A hang-up is noted like Ctrl+C while a flag exists, so that an export can clean up; a signal the
// process was started with ignored (nohup) stays ignored.

#include "cli/interrupt_flag.h"

#include <gtest/gtest.h>

#include <csignal>

namespace pelmora {
namespace {

TEST(InterruptFlagPosix, HangUpInterruptOrTerminationIsNotedNotFatal) {
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const InterruptFlag flag;
    EXPECT_FALSE(flag.Raised());
    std::raise(signal);
    EXPECT_TRUE(flag.Raised());
  }
}

TEST(InterruptFlagPosix, AnIgnoredHangUpStaysIgnoredAndTheHandlerComesBack) {
  const auto previous = std::signal(SIGHUP, SIG_IGN);
  {
    const InterruptFlag flag;
    std::raise(SIGHUP);
    EXPECT_FALSE(flag.Raised());
  }
  EXPECT_EQ(std::signal(SIGHUP, previous), SIG_IGN);
}

}  // namespace
}  // namespace pelmora
