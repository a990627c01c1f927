#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "settings/temp_config.h"

namespace pelmora::test {
namespace {

// Each test sees HKEY_CURRENT_USER through a fresh key of its own: RegOverridePredefKey makes the
// process's HKEY_CURRENT_USER name that key, so nothing a test writes reaches the user's settings.
// The key lies below the real HKEY_CURRENT_USER and is deleted with everything in it afterwards.
constexpr char kScratchParent[] = "Software\\PelmoraLog Test Profiles";

std::string& CurrentProfile() {
  static std::string profile;
  return profile;
}

class TempProfileListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    static unsigned counter = 0;
    const std::string profile = std::string(kScratchParent) + "\\" +
                                std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(++counter);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, profile.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
      if (key != nullptr) {
        RegCloseKey(key);
      }
      ADD_FAILURE() << "cannot give the test a registry profile of its own";
      return;
    }
    RegCloseKey(key);  // the override holds its own handle
    CurrentProfile() = profile;
  }

  void OnTestEnd(const testing::TestInfo&) override {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (!CurrentProfile().empty()) {
      RegDeleteTreeA(HKEY_CURRENT_USER, CurrentProfile().c_str());
      RegDeleteKeyA(HKEY_CURRENT_USER, kScratchParent);  // fails while other runs still use it
    }
    CurrentProfile().clear();
  }
};

const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<TempProfileListener>().release());  // the listener list owns it
  return true;
}();

}  // namespace

std::string TestConfigHome() {
  return "HKEY_CURRENT_USER\\" + CurrentProfile();
}

}  // namespace pelmora::test
