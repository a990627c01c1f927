#include <windows.h>

#include <algorithm>
#include <cstring>

#include "logmodel/mapped_log_file.h"
#include "logmodel/wide_text.h"

namespace pelmora {

namespace {

HANDLE AsHandle(intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}

intptr_t FromHandle(HANDLE handle) {
  return reinterpret_cast<intptr_t>(handle);
}

bool FileSize(HANDLE file, uint64_t& out) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    return false;
  }
  out = static_cast<uint64_t>(size.QuadPart);
  return true;
}

// The view covers the whole mapping, rounded up to pages; what the count may rely on is the
// smaller of that region and the size captured with the mapping.
uint64_t ReadableBytes(const void* view, uint64_t mappingSize) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(view, &region, sizeof region) != sizeof region) {
    return 0;
  }
  return std::min<uint64_t>(mappingSize, region.RegionSize);
}

}  // namespace

// kNoHandle is -1, which is INVALID_HANDLE_VALUE: a failed CreateFileW result can be stored as it
// is. CreateFileMappingW reports failure with a null handle instead, which is kept as kNoHandle.

MappedLogFile::~MappedLogFile() {
  Close();
}

bool MappedLogFile::Open(const char* path, IfMissing ifMissing, Access access) {
  const bool readOnly = access == Access::kReadOnly;
  const bool createIfMissing = ifMissing == IfMissing::kCreate;
  // A holder holds one file; reopening must not leak the handles of the previous one.
  Close();
  readOnly_ = readOnly;
  if (path == nullptr) {
    return false;
  }
  const HANDLE file = CreateFileW(
      WideFromUtf8(path).c_str(), readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      (!readOnly && createIfMissing) ? OPEN_ALWAYS : OPEN_EXISTING, 0, nullptr);
  file_ = FromHandle(file);
  return file != INVALID_HANDLE_VALUE;
}

bool MappedLogFile::CreateMapping(uint32_t maximumSizeLow) {
  if (file_ == kNoHandle || mapping_ != kNoHandle) {
    return false;
  }
  const HANDLE file = AsHandle(file_);
  uint64_t sizeBefore = 0;
  if (maximumSizeLow == 0 && !FileSize(file, sizeBefore)) {
    return false;
  }
  const HANDLE mapping = CreateFileMappingW(
      file, nullptr, readOnly_ ? PAGE_READONLY : PAGE_READWRITE, 0, maximumSizeLow, nullptr);
  if (mapping == nullptr) {
    return false;
  }
  mapping_ = FromHandle(mapping);
  if (maximumSizeLow != 0) {
    mappingSize_ = maximumSizeLow;
    return true;
  }
  // A mapping of size 0 takes the file's size at the moment it is made. Once it exists the file
  // can no longer shrink below it, but a writer may have changed the size just before or may grow
  // it just after; the smaller of the two sizes seen around the call never exceeds the mapping.
  uint64_t sizeAfter = 0;
  mappingSize_ = FileSize(file, sizeAfter) ? std::min(sizeBefore, sizeAfter) : 0;
  return true;
}

const void* MappedLogFile::MapView() {
  UnmapView();
  if (mapping_ == kNoHandle) {
    return nullptr;
  }
  void* view =
      MapViewOfFile(AsHandle(mapping_), readOnly_ ? FILE_MAP_READ : FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (view == nullptr) {
    return nullptr;
  }
  view_ = view;
  viewSize_ = ReadableBytes(view, mappingSize_);
  return view_;
}

const void* MappedLogFile::MapGrownFile() {
  const HANDLE file = AsHandle(file_);
  uint64_t sizeBefore = 0;
  if (file_ == kNoHandle || !FileSize(file, sizeBefore) || sizeBefore <= viewSize_) {
    return view_;
  }
  // A mapping of size 0 takes the file's size now; the old mapping and view stay untouched until
  // the new ones exist.
  const HANDLE mapping =
      CreateFileMappingW(file, nullptr, readOnly_ ? PAGE_READONLY : PAGE_READWRITE, 0, 0, nullptr);
  if (mapping == nullptr) {
    return view_;
  }
  void* view = MapViewOfFile(mapping, readOnly_ ? FILE_MAP_READ : FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    return view_;
  }
  uint64_t sizeAfter = 0;
  const uint64_t mappingSize = FileSize(file, sizeAfter) ? std::min(sizeBefore, sizeAfter) : 0;
  UnmapView();
  if (mapping_ != kNoHandle) {
    CloseHandle(AsHandle(mapping_));
  }
  mapping_ = FromHandle(mapping);
  mappingSize_ = mappingSize;
  view_ = view;
  viewSize_ = ReadableBytes(view, mappingSize);
  return view_;
}

void MappedLogFile::UnmapView() {
  if (view_ != nullptr) {
    UnmapViewOfFile(view_);
  }
  view_ = nullptr;
  viewSize_ = 0;
  guardSlot_ = kNoGuardSlot;
}

void MappedLogFile::Close() {
  UnmapView();
  if (mapping_ != kNoHandle) {
    CloseHandle(AsHandle(mapping_));
  }
  mapping_ = kNoHandle;
  mappingSize_ = 0;
  if (file_ != kNoHandle) {
    CloseHandle(AsHandle(file_));
  }
  file_ = kNoHandle;
}

bool MappedLogFile::CurrentFileSize(uint64_t& out) const {
  return file_ != kNoHandle && FileSize(AsHandle(file_), out);
}

std::size_t MappedLogFile::CopyOut(uint64_t offset, void* out, std::size_t size) const {
  std::size_t held = 0;
  if (file_ != kNoHandle && offset < viewSize_) {
    const auto wanted = static_cast<DWORD>(std::min<uint64_t>(size, viewSize_ - offset));
    // A positioned read on the synchronous handle: it ends at the file's end, wherever that
    // now is, and never touches the view.
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (ReadFile(AsHandle(file_), out, wanted, &got, &position)) {
      held = got;
    }
  }
  std::memset(static_cast<char*>(out) + held, 0, size - held);
  return held;
}

}  // namespace pelmora
