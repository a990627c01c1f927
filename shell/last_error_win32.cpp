/*
 * Forwards the last-error code to the Win32 thread's own value.
 */
#include <windows.h>

#include "shell/last_error.h"

namespace pelmora {

void SetLastErrorCode(uint32_t code) {
  SetLastError(code);
}

uint32_t LastErrorCode() {
  return GetLastError();
}

}  // namespace pelmora
