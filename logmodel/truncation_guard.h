#pragma once

#include <cstdint>

namespace pelmora {

// On POSIX, reading a mapped page that lies past the end of a file which another process has
// truncated raises SIGBUS, which would kill the program. A mapping registered here survives it:
// a process-wide SIGBUS handler, installed on the first registration, replaces the vanished pages
// from the faulting page to the end of the mapping with read-only zero pages and marks the mapping
// as shrunk. The read is then repeated and finds zeros. The handler works on any thread; faults
// outside every registered mapping go on to the previous handler or the default action.
//
// The registry is a fixed table of lock-free atomics so that the handler can consult it safely.
// On platforms where a mapped file cannot shrink under its mapping the functions do nothing:
// registration returns kNoGuardSlot and nothing ever shrinks.

inline constexpr int kNoGuardSlot = -1;
inline constexpr int kGuardSlotCount = 256;

// Registers the mapping [base, base + size); returns its slot, or kNoGuardSlot when the table is
// full or the handler cannot be installed.
int RegisterGuardedMapping(const void* base, uint64_t size);

// Forgets the slot. Call it before unmapping the range.
void UnregisterGuardedMapping(int slot);

// True once a read of the slot's mapping found the file shorter than the mapping.
bool GuardedMappingShrank(int slot);

}  // namespace pelmora
