#pragma once

#include <cstddef>
#include <cstdint>

#include "logmodel/truncation_guard.h"

namespace pelmora {

// Holds one log file mapped into memory. Open, CreateMapping and MapView are three separate steps,
// as on Windows, so that each can fail on its own and leave what it obtained for Close to release.
// The file is opened for reading with read and write sharing: the mail server may keep appending
// while the viewer holds the mapping. One source file per platform implements this header.
class MappedLogFile {
 public:
  MappedLogFile() = default;
  ~MappedLogFile();
  MappedLogFile(const MappedLogFile&) = delete;
  MappedLogFile& operator=(const MappedLogFile&) = delete;

  enum class IfMissing { kFail, kCreate };
  enum class Access { kReadOnly, kReadWrite };

  // Opens `path`. With IfMissing::kCreate and Access::kReadWrite a missing file is created.
  [[nodiscard]] bool Open(const char* path, IfMissing ifMissing, Access access);
  // Creates the mapping object; 0 maps the file at its current size. Fails for an empty file.
  [[nodiscard]] bool CreateMapping(uint32_t maximumSizeLow);
  // Maps the whole mapping; returns the view or null. Any previous view is unmapped first.
  // On POSIX the view is guarded against the file shrinking under it (truncation_guard.h); a view
  // that cannot be guarded is not handed out.
  [[nodiscard]] const void* MapView();
  // Releases the view, the mapping and the file, in that order.
  void Close();

  // For a file that grows while it is open: when the open file is now longer than the view, or
  // the view lost pages to a truncation, maps it anew at its current size (creating the mapping
  // if the file was empty until now). The new
  // view is made before the old one is released, so a failure keeps the old view as it was.
  // Returns the current view (new or kept), null when there is none. Costs a few system calls,
  // whatever the file's size; on POSIX a view made here reaches past the file's end by a quarter
  // of its size (at least 64 MiB), so that most growth only widens ViewSize without a new view.
  const void* MapGrownFile();

  const void* View() const { return view_; }
  // Bytes covered by the current view (0 when nothing is mapped).
  uint64_t ViewSize() const { return viewSize_; }
  bool IsReadOnly() const { return readOnly_; }
  // True once a read found the file shorter than the view; the missing bytes read as zeros.
  bool Shrank() const { return view_ != nullptr && GuardedMappingShrank(guardSlot_); }
  // The open file's size now (it may differ from the view's); false when there is no file or the
  // system cannot tell.
  [[nodiscard]] bool CurrentFileSize(uint64_t& out) const;
  // Copies `size` bytes from `offset` of the file into `out`, zeros for any the file or the view
  // does not hold; returns how many were copied. POSIX copies from the view, where the
  // truncation guard turns a vanished page into zeros. Windows reads through the handle: a
  // Windows program cannot cut a file that is mapped, but a host that can (Wine, a file server)
  // leaves a page that faults on access, and nothing here could mend that fault.
  std::size_t CopyOut(uint64_t offset, void* out, std::size_t size) const;
  // The open file itself (a HANDLE on Windows, a file descriptor on POSIX; -1 when none), for
  // positioned reads beside the mapping. It stays owned by this object.
  intptr_t NativeHandle() const { return file_; }

 private:
  void UnmapView();

  // Platform handles, stored as integers so the header stays free of platform includes:
  // a HANDLE on Windows, a file descriptor on POSIX.
  static constexpr intptr_t kNoHandle = -1;
  intptr_t file_ = kNoHandle;
  intptr_t mapping_ = kNoHandle;  // on POSIX: any other value marks a created mapping
  uint64_t mappingSize_ = 0;      // on POSIX: the file size captured by CreateMapping
  int guardSlot_ = kNoGuardSlot;
  void* view_ = nullptr;
  uint64_t viewSize_ = 0;
  uint64_t mappedLength_ = 0;  // on POSIX: the view's length, which may reach past the file's end
  bool readOnly_ = true;
};

}  // namespace pelmora
