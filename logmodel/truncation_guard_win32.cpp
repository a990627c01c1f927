#include "logmodel/truncation_guard.h"

namespace pelmora {

// Windows refuses to truncate a file below a mapped view of it (SetEndOfFile fails with
// ERROR_USER_MAPPED_FILE), so a mapped log never shrinks and there is nothing to guard.

int RegisterGuardedMapping(const void* /*base*/, uint64_t /*size*/) {
  return kNoGuardSlot;
}

void UnregisterGuardedMapping(int /*slot*/) {}

bool GuardedMappingShrank(int /*slot*/) {
  return false;
}

}  // namespace pelmora
