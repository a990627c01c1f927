// The session keeps each log's flags below %LOCALAPPDATA%: its tests get a folder of their own
// there, one per test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "scratch_local_app_data_win32.h"

namespace pelmora::test {
namespace {

std::optional<ScratchLocalAppData>& CurrentLocalAppData() {
  static std::optional<ScratchLocalAppData> folder;
  return folder;
}

class LocalAppDataListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    CurrentLocalAppData().emplace();
    if (!CurrentLocalAppData()->Active()) {
      // Going on would let the test write into the user's own profile.
      std::fprintf(stderr, "cannot give %s a local application data folder\n", test.name());
      std::abort();
    }
  }

  void OnTestEnd(const testing::TestInfo&) override { CurrentLocalAppData().reset(); }
};

const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<LocalAppDataListener>().release());  // the listener list owns it
  return true;
}();

}  // namespace
}  // namespace pelmora::test
