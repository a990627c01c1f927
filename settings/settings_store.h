#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace pelmora {

// The store keeps the registry's model: hives holding keys named by backslash paths
// ("Software\Vendor\Product\GUI"), each key holding named values that are either text or a signed
// 32-bit integer. Key and value names compare without regard to letter case; a name ends at its
// first NUL, as the registry's C-string names do.
//
// Two forms implement this header:
//   - settings_store_win32.cpp maps it one to one onto the registry: SettingsHive ->
//   HKEY_CURRENT_USER
//     or HKEY_CLASSES_ROOT; OpenForReading -> RegOpenKeyExW(root, path, 0, KEY_READ);
//     Create -> RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
//     nullptr, &key, &disposition); Query -> RegQueryValueExW; SetValue -> RegSetValueExW;
//     DeleteValue -> RegDeleteValueW; the destructor -> RegCloseKey. Names and text values are
//     UTF-8 here and UTF-16 in the registry, converted at the call. The value types carry the
//     registry's numbers (REG_SZ = 1, REG_DWORD = 4) and the statuses map ERROR_SUCCESS,
//     ERROR_FILE_NOT_FOUND and ERROR_MORE_DATA; every other error is kFailed.
//   - settings_store_posix.cpp keeps the current-user hive in one SQLite database per user
//     (see sqlite_settings_connection.h). An object remembers only which key it names: every
//     operation opens the database, works and closes it again, so running copies always see each
//     other's writes. The classes-root hive does not exist there: opening or creating in it fails.

enum class SettingsHive { kCurrentUser, kClassesRoot };

// Value types with the registry's numbers; a value of any other type is carried as its number.
enum class SettingsValueType : uint32_t { kText = 1, kDword = 4 };

enum class SettingsStatus {
  kOk,
  kNotFound,  // no such key or value
  kMoreData,  // the caller's buffer is too small; the byte count says what it needs
  kFailed,    // anything else: no access, a broken store, a name or path the store refuses
};

// One open key. Move-only; the destructor closes it.
class SettingsStoreKey {
 public:
  // Opens an existing key; never creates a key (nor, on the SQLite form, the database file).
  static std::optional<SettingsStoreKey> OpenForReading(SettingsHive hive, std::string_view path);

  // Opens the key, first creating every missing key along the path, all in one transaction.
  static std::optional<SettingsStoreKey> Create(SettingsHive hive, std::string_view path);

  SettingsStoreKey(SettingsStoreKey&&) noexcept;
  SettingsStoreKey& operator=(SettingsStoreKey&&) noexcept;
  ~SettingsStoreKey();

  // Reads a value as raw bytes (text as UTF-8), as RegQueryValueEx does. On kOk: type is set, byteCount becomes
  // the value's size and the bytes are in buffer (a null buffer only asks for the size). On
  // kMoreData: type and byteCount (the size needed) are set, the buffer is left as it was. On
  // kNotFound and kFailed: nothing is changed. A DWORD value is 4 bytes, little-endian.
  SettingsStatus Query(std::string_view name, SettingsValueType& type, void* buffer,
                       uint32_t& byteCount) const;

  // Stores a value, replacing one of the same name. A kDword value must be exactly 4 bytes.
  SettingsStatus SetValue(std::string_view name, SettingsValueType type, const void* data,
                          uint32_t byteCount);

  SettingsStatus DeleteValue(std::string_view name);

 private:
  struct Handle;  // the platform's: an HKEY, or the key's identity in the database
  explicit SettingsStoreKey(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace pelmora
