#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "scratch_registry_key_win32.h"
#include "settings/temp_config.h"

namespace pelmora::test {
namespace {

// Each test sees HKEY_CURRENT_USER as a fresh key of its own, so nothing a test writes reaches
// the user's settings (see ScratchRegistryKey).
std::optional<ScratchRegistryKey>& CurrentProfile() {
  static std::optional<ScratchRegistryKey> profile;
  return profile;
}

class TempProfileListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    CurrentProfile().emplace(HKEY_CURRENT_USER, test.name());
    if (!CurrentProfile()->Active()) {
      // Going on would let the test write to the user's own settings.
      std::fprintf(stderr, "cannot give %s a registry profile of its own\n", test.name());
      std::abort();
    }
  }

  void OnTestEnd(const testing::TestInfo&) override { CurrentProfile().reset(); }
};

const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<TempProfileListener>().release());  // the listener list owns it
  return true;
}();

}  // namespace

std::string TestConfigHome() {
  return CurrentProfile() ? "HKEY_CURRENT_USER\\" + CurrentProfile()->Path() : std::string();
}

}  // namespace pelmora::test
