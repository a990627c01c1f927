#include <windows.h>

#include <string>
#include <vector>

#include "logmodel/wide_text.h"
#include "settings/settings_store.h"

namespace pelmora {

struct SettingsStoreKey::Handle {
  HKEY key = nullptr;
};

namespace {

HKEY RootOf(SettingsHive hive) {
  return hive == SettingsHive::kClassesRoot ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
}

// The registry's names are C strings: a name ends at its first NUL.
std::wstring CName(std::string_view name) {
  return WideFromUtf8(name.substr(0, name.find('\0')));
}

// Text values are UTF-8 on our side of this interface, as in the SQLite form, and UTF-16 in the
// registry, which is what the wide calls store and what the registry kept even for values an
// older build wrote through the ANSI calls. The NUL that ends a value is converted with it.
bool IsText(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::vector<BYTE> Utf8FromWideBytes(const std::vector<BYTE>& bytes) {
  std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
  CopyMemory(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  const std::string utf8 = Utf8FromWide(wide);
  return std::vector<BYTE>(utf8.begin(), utf8.end());
}

SettingsStatus StatusOf(LSTATUS result) {
  switch (result) {
    case ERROR_SUCCESS:
      return SettingsStatus::kOk;
    case ERROR_FILE_NOT_FOUND:
      return SettingsStatus::kNotFound;
    case ERROR_MORE_DATA:
      return SettingsStatus::kMoreData;
    default:
      return SettingsStatus::kFailed;
  }
}

// Reads the whole value into `bytes`. The registry leaves the caller's buffer undefined when it is
// too small, so the value is read into storage of our own, grown until it fits (another writer
// may enlarge the value between two attempts).
LSTATUS ReadWholeValue(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& bytes) {
  DWORD size = 0;
  LSTATUS result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  for (int attempt = 0; attempt < 8 && result == ERROR_SUCCESS; ++attempt) {
    bytes.resize(size);
    DWORD read = size;
    result = RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.data(), &read);
    if (result == ERROR_SUCCESS) {
      bytes.resize(read);
      return ERROR_SUCCESS;
    }
    if (result == ERROR_MORE_DATA) {
      result = ERROR_SUCCESS;
      size = read > size ? read : size * 2 + 16;
    }
  }
  return result == ERROR_SUCCESS ? ERROR_MORE_DATA : result;
}

}  // namespace

SettingsStoreKey::SettingsStoreKey(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

SettingsStoreKey::SettingsStoreKey(SettingsStoreKey&&) noexcept = default;

SettingsStoreKey& SettingsStoreKey::operator=(SettingsStoreKey&& other) noexcept {
  if (this != &other) {
    if (handle_ && handle_->key != nullptr) {
      RegCloseKey(handle_->key);
    }
    handle_ = std::move(other.handle_);
  }
  return *this;
}

SettingsStoreKey::~SettingsStoreKey() {
  if (handle_ && handle_->key != nullptr) {
    RegCloseKey(handle_->key);
  }
}

std::optional<SettingsStoreKey> SettingsStoreKey::OpenForReading(SettingsHive hive,
                                                                 std::string_view path) {
  auto handle = std::make_unique<Handle>();
  if (RegOpenKeyExW(RootOf(hive), CName(path).c_str(), 0, KEY_READ, &handle->key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return SettingsStoreKey(std::move(handle));
}

std::optional<SettingsStoreKey> SettingsStoreKey::Create(SettingsHive hive, std::string_view path) {
  auto handle = std::make_unique<Handle>();
  DWORD disposition = 0;
  if (RegCreateKeyExW(RootOf(hive), CName(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &handle->key, &disposition) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return SettingsStoreKey(std::move(handle));
}

SettingsStatus SettingsStoreKey::Query(std::string_view name, SettingsValueType& type, void* buffer,
                                       uint32_t& byteCount) const {
  if (!handle_) {
    return SettingsStatus::kFailed;
  }
  DWORD valueType = REG_NONE;
  std::vector<BYTE> bytes;
  const SettingsStatus status =
      StatusOf(ReadWholeValue(handle_->key, CName(name), valueType, bytes));
  if (status != SettingsStatus::kOk) {
    return status;
  }
  if (IsText(valueType)) {
    bytes = Utf8FromWideBytes(bytes);
  }
  type = static_cast<SettingsValueType>(valueType);
  const bool fits = bytes.size() <= byteCount;
  byteCount = static_cast<uint32_t>(bytes.size());
  if (buffer == nullptr) {
    return SettingsStatus::kOk;
  }
  if (!fits) {
    return SettingsStatus::kMoreData;
  }
  if (!bytes.empty()) {
    CopyMemory(buffer, bytes.data(), bytes.size());
  }
  return SettingsStatus::kOk;
}

SettingsStatus SettingsStoreKey::SetValue(std::string_view name, SettingsValueType type,
                                          const void* data, uint32_t byteCount) {
  if (!handle_ || (type == SettingsValueType::kDword && byteCount != 4) ||
      (data == nullptr && byteCount != 0)) {
    return SettingsStatus::kFailed;
  }
  const DWORD valueType = static_cast<DWORD>(type);
  if (!IsText(valueType)) {
    return StatusOf(RegSetValueExW(handle_->key, CName(name).c_str(), 0, valueType,
                                   static_cast<const BYTE*>(data), byteCount));
  }
  const std::wstring wide =
      WideFromUtf8(std::string_view(static_cast<const char*>(data), byteCount));
  if (wide.size() > MAXDWORD / sizeof(wchar_t)) {
    return SettingsStatus::kFailed;
  }
  return StatusOf(RegSetValueExW(handle_->key, CName(name).c_str(), 0, valueType,
                                 reinterpret_cast<const BYTE*>(wide.data()),
                                 static_cast<DWORD>(wide.size() * sizeof(wchar_t))));
}

SettingsStatus SettingsStoreKey::DeleteValue(std::string_view name) {
  if (!handle_) {
    return SettingsStatus::kFailed;
  }
  return StatusOf(RegDeleteValueW(handle_->key, CName(name).c_str()));
}

}  // namespace pelmora
