/*
 * Opens one key below the settings root through the store and turns its raw value calls into text
 * and integer reads and writes that report success as a bool. Both constructors build the full
 * path once and keep the opened store key, or none, for the object's life. Without a key every
 * method returns false. Text is read through a 64 KiB heap buffer and written with its terminator;
 * integers are stored as four little-endian bytes.
 */
#include "settings/settings_key.h"

#include <array>
#include <limits>
#include <memory>

namespace pelmora {
namespace {

// root\subKey, or nothing when it does not fit the path buffer with its terminator.
std::optional<std::string> FullKeyPath(std::string_view subKey) {
  std::string path(kSettingsRoot);
  if (!subKey.empty()) {
    path += '\\';
    path += subKey;
  }
  // Example: a 255-character path needs 256 bytes and fits, but 256 characters need 257 and open
  // no key.
  if (path.size() + 1 > kSettingsPathBufferSize) {
    return std::nullopt;
  }
  return path;
}

std::optional<SettingsStoreKey> OpenKey(std::string_view subKey, bool create, SettingsHive root) {
  const std::optional<std::string> path = FullKeyPath(subKey);
  if (!path) {
    return std::nullopt;
  }
  return create ? SettingsStoreKey::Create(root, *path)
                : SettingsStoreKey::OpenForReading(root, *path);
}

}  // namespace

CSettingsKey::CSettingsKey(std::string_view subKey)
    : key_(OpenKey(subKey, false, SettingsHive::kCurrentUser)) {}

CSettingsKey::CSettingsKey(std::string_view subKey, bool create, SettingsHive root)
    : key_(OpenKey(subKey, create, root)) {}

bool CSettingsKey::QueryValue(std::string_view name, void* buffer, uint32_t& byteCount) const {
  if (!key_) {
    return false;
  }
  SettingsValueType type{};
  return key_->Query(name, type, buffer, byteCount) == SettingsStatus::kOk;
}

bool CSettingsKey::ReadString(std::string_view name, std::string& text) const {
  // Left unfilled: only the bytes the store reports are read, and clearing 64 KiB on every read
  // cost more than the read itself.
  const auto buffer = std::make_unique_for_overwrite<std::array<char, kSettingsTextBufferSize>>();
  (*buffer)[0] = '\0';
  // Starts as text because a missing value leaves it unchanged: the read then passes the check
  // below and yields the empty text from the NUL already at the buffer's start.
  SettingsValueType type = SettingsValueType::kText;
  // One byte short of the buffer, so a value that fills the read still leaves room for the
  // terminator written after it.
  uint32_t byteCount = kSettingsTextBufferSize - 1;
  const SettingsStatus status =
      key_ ? key_->Query(name, type, buffer->data(), byteCount) : SettingsStatus::kFailed;
  if (type != SettingsValueType::kText) {
    return false;
  }
  if (status == SettingsStatus::kMoreData || byteCount >= kSettingsTextBufferSize) {
    // Terminating the text at its byte count would write past the buffer: read nothing instead.
    text.clear();
    return false;
  }
  (*buffer)[byteCount] = '\0';
  text.assign(buffer->data());
  return status == SettingsStatus::kOk;
}

bool CSettingsKey::WriteString(std::string_view name, const std::string& text) {
  // Keeping the length below the maximum lets length plus terminator still fit the store's
  // uint32_t byte count.
  if (!key_ || text.size() >= std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  return key_->SetValue(name, SettingsValueType::kText, text.c_str(),
                        static_cast<uint32_t>(text.size() + 1)) == SettingsStatus::kOk;
}

bool CSettingsKey::WriteDword(std::string_view name, int32_t value) {
  if (!key_) {
    return false;
  }
  // The cast keeps the two's-complement bits: -1 is stored as FF FF FF FF, lowest byte first.
  const auto bits = static_cast<uint32_t>(value);
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
      static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
  return key_->SetValue(name, SettingsValueType::kDword, bytes, sizeof bytes) ==
         SettingsStatus::kOk;
}

bool CSettingsKey::DeleteValue(std::string_view name) {
  return key_ && key_->DeleteValue(name) == SettingsStatus::kOk;
}

}  // namespace pelmora
