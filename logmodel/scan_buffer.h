#pragma once

#include <cstddef>
#include <memory>

namespace pelmora {

// Memory for the chunks a scan reads, uninitialised. A large buffer is asked of the system in
// huge pages where it has them: its first touch then costs one page fault instead of one per
// 4 KiB, which on a virtual machine is a measurable share of a whole search. Small buffers (a
// look at a few appended records) come from the heap.
class ScanBuffer {
 public:
  ScanBuffer() = default;
  // At least `bytes` bytes.
  explicit ScanBuffer(std::size_t bytes);
  ~ScanBuffer();
  ScanBuffer(ScanBuffer&& other) noexcept;
  ScanBuffer& operator=(ScanBuffer&& other) noexcept;
  ScanBuffer(const ScanBuffer&) = delete;
  ScanBuffer& operator=(const ScanBuffer&) = delete;

  char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  // Platform part: `bytes` bytes in huge pages, or null where the platform has none to give (or
  // the size is not worth one); sets `reserved` to what Unreserve must be given back.
  static char* Reserve(std::size_t bytes, std::size_t& reserved);
  static void Unreserve(char* data, std::size_t reserved);

  std::unique_ptr<char[]> heap_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t reserved_ = 0;  // non-zero when data_ came from Reserve
};

}  // namespace pelmora
