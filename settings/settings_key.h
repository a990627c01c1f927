#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_store.h"

namespace pelmora {

// The per-user settings root; every key of the viewer lies directly below it.
inline constexpr std::string_view kSettingsRoot = "Software\\Pelmora Technology\\PelmoraLog";

// Full key paths are built in a buffer of this many bytes, terminator included: a path longer
// than 255 characters opens no key.
inline constexpr std::size_t kSettingsPathBufferSize = 256;

// Text values are read through a buffer of this many bytes; longer values read as failures.
inline constexpr std::size_t kSettingsTextBufferSize = 65536;

// One key below the settings root, open for the life of one operation and closed by the
// destructor. Nothing is cached: every read goes to the store and every write is immediate.
// When opening or creating failed the object holds no key and every operation returns false.
class CSettingsKey {
 public:
  // Opens root\subKey (the root itself for an empty subKey) for reading; never creates a key.
  explicit CSettingsKey(std::string_view subKey);

  // With create: opens root\subKey in the given hive, first creating every missing key along the
  // path. Without: opens it for reading, as the first form does.
  CSettingsKey(std::string_view subKey, bool create, SettingsHive root);

  CSettingsKey(const CSettingsKey&) = delete;
  CSettingsKey& operator=(const CSettingsKey&) = delete;
  ~CSettingsKey() = default;  // the store key closes itself

  bool HoldsKey() const { return key_.has_value(); }

  // Raw bytes of a value of any type. byteCount gives the buffer's size and receives the value's
  // size; a buffer too small fails (byteCount then tells the size needed). The type is not checked.
  bool QueryValue(std::string_view name, void* buffer, uint32_t& byteCount) const;

  // True only for a text value read whole: text becomes the value up to its first NUL. A missing
  // value (or no key) gives the empty text and false; a value of another type leaves text as it
  // was and gives false; a text too long for the read buffer gives the empty text and false.
  bool ReadString(std::string_view name, std::string& text) const;

  // Stores the text with its terminating NUL (length + 1 bytes).
  bool WriteString(std::string_view name, const std::string& text);

  bool WriteDword(std::string_view name, int32_t value);

  bool DeleteValue(std::string_view name);

 private:
  std::optional<SettingsStoreKey> key_;
};

}  // namespace pelmora
