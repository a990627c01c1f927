/*
 * Gives each settings test its own configuration. A gtest listener creates a fresh temporary
 * folder at every test start and points XDG_CONFIG_HOME and HOME at subfolders of it, then removes
 * the folder at test end. Before the first test and between tests, both variables point at a path
 * that does not exist, so code running then cannot reach a real profile. TestConfigHome derives
 * the config path from the folder the listener recorded.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "settings/temp_config.h"

namespace pelmora::test {
namespace {

std::string& CurrentHome() {
  static std::string home;
  return home;
}

void PointConfigAt(const std::string& folder) {
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("HOME", (folder + "/home").c_str(), 1);
}

class TempConfigListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "pelmora-settings-test-XXXXXX").string();
    std::string folder = pattern;
    // mkdtemp fills in the six X's in place. If it fails, the name ends in unavailable instead, a
    // folder that was never created.
    if (mkdtemp(folder.data()) == nullptr) {
      folder = pattern.substr(0, pattern.size() - 6) + "unavailable";
    }
    CurrentHome() = folder;
    PointConfigAt(folder);
  }

  void OnTestEnd(const testing::TestInfo&) override {
    std::error_code ignored;
    std::filesystem::remove_all(CurrentHome(), ignored);
    // Between tests nothing may reach a real profile either.
    PointConfigAt("/nonexistent/pelmora-settings-test");
  }
};

const bool kRegistered = [] {
  PointConfigAt("/nonexistent/pelmora-settings-test");
  testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<TempConfigListener>().release());  // the listener list owns it
  return true;
}();

}  // namespace

std::string TestConfigHome() {
  return CurrentHome() + "/config";
}

}  // namespace pelmora::test
