// A record that another process rewrites while its line is being rendered, made deterministic:
// the record straddles two pages, the second of which is unreadable; the first read that reaches
// it faults, and the fault handler empties the record's description (as a writer would) before
// the read is repeated. A renderer that measured the description in the shared record and then
// copied its bytes would copy the zeros written meanwhile; one that takes the record into local
// memory in one piece renders a description that was there at one moment.

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "logmodel/export_text.h"
#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::ScopedTimeZone;

// The handler's view of the trap; plain globals, as only a signal handler may touch them.
char* g_guardedPage = nullptr;
std::size_t g_pageSize = 0;
char* g_description = nullptr;
volatile sig_atomic_t g_rewrites = 0;

void EmptyTheDescriptionOnFirstTouch(int, siginfo_t* info, void*) {
  char* const address = static_cast<char*>(info->si_addr);
  if (g_rewrites > 0 || address < g_guardedPage || address >= g_guardedPage + g_pageSize) {
    // Not our trap: let the default action end the process.
    ::signal(SIGSEGV, SIG_DFL);
    return;
  }
  ::mprotect(g_guardedPage, g_pageSize, PROT_READ | PROT_WRITE);
  std::memset(g_description, 0, LogRecord::kDescriptionWidth);
  g_rewrites = g_rewrites + 1;
}

class RecordAcrossAGuardedPage : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* pages =
        ::mmap(nullptr, 2 * g_pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    pages_ = static_cast<char*>(pages);
    g_guardedPage = pages_ + g_pageSize;
    // The description's first 100 bytes lie before the guarded page, the rest on it.
    constexpr std::size_t kBeforeTheGuard = 100;
    char* const at = g_guardedPage - kBeforeTheGuard - offsetof(LogRecord, description);
    record_ = new (at) LogRecord(MakeRecord(61, 2, 3, 4, "10.0.0.1", "id",
                                            std::string(LogRecord::kDescriptionWidth - 1, 'x')));
    g_description = record_->description;
    g_rewrites = 0;

    struct sigaction trap {};
    trap.sa_sigaction = EmptyTheDescriptionOnFirstTouch;
    trap.sa_flags = SA_SIGINFO;
    sigemptyset(&trap.sa_mask);
    ASSERT_EQ(::sigaction(SIGSEGV, &trap, &previous_), 0);
    ASSERT_EQ(::mprotect(g_guardedPage, g_pageSize, PROT_NONE), 0);
  }

  void TearDown() override {
    ::sigaction(SIGSEGV, &previous_, nullptr);
    if (pages_ != nullptr) {
      ::munmap(pages_, 2 * g_pageSize);
    }
  }

  ScopedTimeZone utc_{"UTC"};
  char* pages_ = nullptr;
  LogRecord* record_ = nullptr;
  struct sigaction previous_ {};
};

TEST_F(RecordAcrossAGuardedPage, ADescriptionEmptiedWhileItIsReadNeverGivesNulBytes) {
  std::string line;
  AppendExportLine(line, *record_, 0);
  ASSERT_EQ(g_rewrites, 1) << "the render never reached the guarded page";

  EXPECT_EQ(line.find('\0'), std::string::npos);
  // The fields before the description were never touched; the description is what the copy
  // holds: some of the x's taken before the rewrite, none after it.
  const std::string fixed = "00:01:01,  2,  3,  4,  10.0.0.1,  id,  ";
  ASSERT_EQ(line.compare(0, fixed.size(), fixed), 0) << line;
  ASSERT_GE(line.size(), fixed.size() + 2);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  const std::string description = line.substr(fixed.size(), line.size() - fixed.size() - 2);
  EXPECT_EQ(description, std::string(description.size(), 'x'));
  EXPECT_LT(description.size(), LogRecord::kDescriptionWidth);
}

}  // namespace
}  // namespace pelmora
