#include "logmodel/scan_buffer.h"

namespace pelmora {

// Large pages on Windows need a privilege ordinary users are not given (SeLockMemoryPrivilege):
// every buffer comes from the heap.
char* ScanBuffer::Reserve(std::size_t, std::size_t&) {
  return nullptr;
}

void ScanBuffer::Unreserve(char*, std::size_t) {}

}  // namespace pelmora
