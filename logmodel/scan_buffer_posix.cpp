#include <sys/mman.h>

#include <cstdint>

#include "logmodel/scan_buffer.h"

namespace pelmora {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this the heap's pages cost little and a huge page would be mostly unused.
constexpr std::size_t kWorthAHugePage = std::size_t{256} << 10;

// AddressSanitizer checks the bounds of heap blocks only: its builds keep every buffer on the
// heap, so that a scanner reading past the slack after the last record is caught there.
#ifdef PELMORA_ADDRESS_SANITIZER
constexpr bool kHeapOnly = true;
#else
constexpr bool kHeapOnly = false;
#endif

}  // namespace

char* ScanBuffer::Reserve(std::size_t bytes, std::size_t& reserved) {
  if (kHeapOnly || bytes < kWorthAHugePage || bytes > SIZE_MAX / 2) {
    return nullptr;
  }
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // A huge page must start on its own boundary: take one more and give back the ends.
  const std::size_t wide = rounded + kHugePage;
  void* const mapped =
      ::mmap(nullptr, wide, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    return nullptr;
  }
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) {
    ::munmap(mapped, aligned - start);
  }
  const uintptr_t end = start + wide;
  if (end > aligned + rounded) {
    ::munmap(reinterpret_cast<void*>(aligned + rounded), end - (aligned + rounded));
  }
  // Only advice: where the system declines, the buffer works in small pages as before.
  ::madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);
  reserved = rounded;
  return reinterpret_cast<char*>(aligned);
}

void ScanBuffer::Unreserve(char* data, std::size_t reserved) {
  ::munmap(data, reserved);
}

}  // namespace pelmora
