#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "logmodel/mapped_log_file.h"

namespace pelmora {

MappedLogFile::~MappedLogFile() {
  Close();
}

bool MappedLogFile::Open(const char* path, IfMissing ifMissing, Access access) {
  const bool readOnly = access == Access::kReadOnly;
  const bool createIfMissing = ifMissing == IfMissing::kCreate;
  // A holder holds one file; reopening must not leak the descriptor of the previous one.
  Close();
  readOnly_ = readOnly;
  if (path == nullptr) {
    return false;
  }
  // O_NONBLOCK keeps a FIFO or a device path from hanging the open; CreateMapping refuses them.
  int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (!readOnly && createIfMissing) {
    flags |= O_CREAT;
  }
  const int fd = ::open(path, flags, 0666);
  file_ = fd < 0 ? kNoHandle : fd;
  return fd >= 0;
}

bool MappedLogFile::CreateMapping(uint32_t maximumSizeLow) {
  if (file_ == kNoHandle || mapping_ != kNoHandle) {
    return false;
  }
  struct stat status {};
  if (::fstat(static_cast<int>(file_), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size < 0) {
    return false;
  }
  uint64_t size = static_cast<uint64_t>(status.st_size);
  if (maximumSizeLow != 0) {
    if (maximumSizeLow > size) {
      // As with a mapping object larger than its file: a writable file grows, a read-only one
      // cannot be mapped.
      if (readOnly_ || ::ftruncate(static_cast<int>(file_), maximumSizeLow) != 0) {
        return false;
      }
    }
    size = maximumSizeLow;
  }
  if (size == 0) {
    return false;  // nothing to map, as a mapping object of an empty file cannot exist
  }
  mapping_ = 0;
  mappingSize_ = size;
  return true;
}

const void* MappedLogFile::MapView() {
  UnmapView();
  if (mapping_ == kNoHandle || mappingSize_ > std::numeric_limits<std::size_t>::max()) {
    return nullptr;
  }
  const auto length = static_cast<std::size_t>(mappingSize_);
  const int protection = readOnly_ ? PROT_READ : PROT_READ | PROT_WRITE;
  void* view = ::mmap(nullptr, length, protection, MAP_SHARED, static_cast<int>(file_), 0);
  if (view == MAP_FAILED) {
    return nullptr;
  }
  const int slot = RegisterGuardedMapping(view, mappingSize_);
  if (slot == kNoGuardSlot) {
    // Unguarded, a truncation by another process would kill the program on the next read.
    ::munmap(view, length);
    return nullptr;
  }
  view_ = view;
  viewSize_ = mappingSize_;
  mappedLength_ = mappingSize_;
  guardSlot_ = slot;
  return view_;
}

const void* MappedLogFile::MapGrownFile() {
  struct stat status {};
  if (file_ == kNoHandle || ::fstat(static_cast<int>(file_), &status) != 0 ||
      !S_ISREG(status.st_mode) || status.st_size <= 0) {
    return view_;
  }
  const auto size = static_cast<uint64_t>(status.st_size);
  if (view_ != nullptr && !Shrank() && size <= mappedLength_) {
    // The pages past the old end of a shared file mapping become readable as the file grows
    // into them: no new view is needed, only the readable size moves.
    viewSize_ = std::max(viewSize_, size);
    mappingSize_ = viewSize_;
    return view_;
  }
  if (size <= viewSize_ && !Shrank()) {
    return view_;
  }
  // Room to grow into, so that a log written at a steady rate is mapped anew only now and then.
  constexpr uint64_t kMinimumHeadroom = uint64_t{64} << 20;
  const uint64_t length = size + std::max(kMinimumHeadroom, size / 4);
  if (length > std::numeric_limits<std::size_t>::max()) {
    return view_;
  }
  const int protection = readOnly_ ? PROT_READ : PROT_READ | PROT_WRITE;
  void* view = ::mmap(nullptr, static_cast<std::size_t>(length), protection, MAP_SHARED,
                      static_cast<int>(file_), 0);
  if (view == MAP_FAILED) {
    return view_;
  }
  const int slot = RegisterGuardedMapping(view, length);
  if (slot == kNoGuardSlot) {
    ::munmap(view, static_cast<std::size_t>(length));
    return view_;
  }
  UnmapView();
  mapping_ = 0;
  mappingSize_ = size;
  view_ = view;
  viewSize_ = size;
  mappedLength_ = length;
  guardSlot_ = slot;
  return view_;
}

void MappedLogFile::UnmapView() {
  if (view_ != nullptr) {
    UnregisterGuardedMapping(guardSlot_);
    ::munmap(view_, static_cast<std::size_t>(mappedLength_));
  }
  view_ = nullptr;
  viewSize_ = 0;
  mappedLength_ = 0;
  guardSlot_ = kNoGuardSlot;
}

void MappedLogFile::Close() {
  UnmapView();
  mapping_ = kNoHandle;
  mappingSize_ = 0;
  if (file_ != kNoHandle) {
    ::close(static_cast<int>(file_));
  }
  file_ = kNoHandle;
}

bool MappedLogFile::CurrentFileSize(uint64_t& out) const {
  struct stat status {};
  if (file_ == kNoHandle || ::fstat(static_cast<int>(file_), &status) != 0) {
    return false;
  }
  out = static_cast<uint64_t>(status.st_size);
  return true;
}

std::size_t MappedLogFile::CopyOut(uint64_t offset, void* out, std::size_t size) const {
  const std::size_t held =
      view_ == nullptr || offset >= viewSize_
          ? 0
          : static_cast<std::size_t>(std::min<uint64_t>(size, viewSize_ - offset));
  if (held > 0) {
    std::memcpy(out, static_cast<const char*>(view_) + offset, held);
  }
  std::memset(static_cast<char*>(out) + held, 0, size - held);
  return held;
}

}  // namespace pelmora
