#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace pelmora::test {

// Points %LOCALAPPDATA% at a fresh, empty folder for the life of the object, so that what the
// program keeps there (each log's flags) neither reaches the user's profile nor lasts from one
// test to the next. The folder is removed afterwards and the variable put back.
class ScratchLocalAppData {
 public:
  ScratchLocalAppData() {
    const DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (needed > 0) {
      std::vector<wchar_t> buffer(needed);
      if (GetEnvironmentVariableW(L"LOCALAPPDATA", buffer.data(), needed) == needed - 1) {
        previous_ = buffer.data();
        hadPrevious_ = true;
      }
    }
    static unsigned counter = 0;
    std::error_code error;
    folder_ = std::filesystem::temp_directory_path(error) /
              (L"pelmora-localappdata-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++counter));
    active_ = !error && std::filesystem::create_directories(folder_, error) &&
              SetEnvironmentVariableW(L"LOCALAPPDATA", folder_.c_str()) != 0;
  }

  ~ScratchLocalAppData() {
    SetEnvironmentVariableW(L"LOCALAPPDATA", hadPrevious_ ? previous_.c_str() : nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  ScratchLocalAppData(const ScratchLocalAppData&) = delete;
  ScratchLocalAppData& operator=(const ScratchLocalAppData&) = delete;

  bool Active() const { return active_; }

 private:
  std::filesystem::path folder_;
  std::wstring previous_;
  bool hadPrevious_ = false;
  bool active_ = false;
};

}  // namespace pelmora::test
