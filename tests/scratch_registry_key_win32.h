#pragma once

#include <windows.h>

#include <string>

namespace pelmora::test {

// Makes one of the process's predefined registry roots (HKEY_CURRENT_USER, HKEY_CLASSES_ROOT)
// name a fresh, empty key for the life of the object, so that a test can write through the real
// registry calls without reaching the user's own settings or file associations. The scratch key
// lies below the real HKEY_CURRENT_USER and is deleted with everything in it afterwards.
class ScratchRegistryKey {
 public:
  ScratchRegistryKey(HKEY predefined, const std::string& label) : predefined_(predefined) {
    static unsigned counter = 0;
    path_ = std::string(kParent) + "\\" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "-" + label;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS) {
      path_.clear();
      return;
    }
    active_ = RegOverridePredefKey(predefined_, key) == ERROR_SUCCESS;
    RegCloseKey(key);  // the override holds a handle of its own
  }

  ~ScratchRegistryKey() {
    if (active_) {
      RegOverridePredefKey(predefined_, nullptr);
    }
    if (!path_.empty()) {
      // Any other override is lifted first, so HKEY_CURRENT_USER is the real one here.
      RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
      RegDeleteKeyA(HKEY_CURRENT_USER, kParent);  // fails while other scratch keys remain
    }
  }

  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  // False when the scratch key could not be made or put in place; the test must not go on then.
  bool Active() const { return active_; }
  // The scratch key's path below the real HKEY_CURRENT_USER.
  const std::string& Path() const { return path_; }

 private:
  static constexpr char kParent[] = "Software\\PelmoraLog Test Profiles";
  HKEY predefined_;
  std::string path_;
  bool active_ = false;
};

}  // namespace pelmora::test
