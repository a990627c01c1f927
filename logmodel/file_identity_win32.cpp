/*
 * Answers which file a HANDLE or a path stands for, and how long an open file is, from the volume
 * serial number and the 64-bit file index. A path is examined by opening it briefly with no access
 * rights and closing it again. The size of an open file comes from GetFileSizeEx rather than from
 * the file information.
 */
#include <windows.h>

#include "logmodel/file_identity.h"
#include "logmodel/wide_text.h"

namespace pelmora {

namespace {

bool IdentityOfHandle(HANDLE file, FileIdentity& out, uint64_t* size) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) {
    return false;
  }
  out.device = info.dwVolumeSerialNumber;
  // The index arrives as two 32-bit halves; the high half is shifted into the top 32 bits, so high
  // 1 and low 5 give 0x100000005.
  out.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  if (size != nullptr) {
    *size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }
  return true;
}

}  // namespace

std::optional<OpenFileStatus> StatusOfOpenFile(intptr_t handle) {
  const HANDLE file = reinterpret_cast<HANDLE>(handle);
  if (file == INVALID_HANDLE_VALUE || file == nullptr) {
    return std::nullopt;
  }
  OpenFileStatus status;
  if (!IdentityOfHandle(file, status.identity, nullptr)) {
    return std::nullopt;
  }
  // The size from the file information can lag behind a writer's appends; this one cannot.
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    return std::nullopt;
  }
  status.size = static_cast<uint64_t>(size.QuadPart);
  return status;
}

std::optional<FileIdentity> IdentityOfPath(const char* path) {
  if (path == nullptr) {
    return std::nullopt;
  }
  // No access rights, every kind of sharing: looking must never stand in a writer's way.
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  FileIdentity identity;
  const bool known = IdentityOfHandle(file, identity, nullptr);
  // The handle is closed before the result is checked, so a failed lookup does not leak it.
  CloseHandle(file);
  if (!known) {
    return std::nullopt;
  }
  return identity;
}

}  // namespace pelmora
