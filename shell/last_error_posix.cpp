/*
 * Keeps the last-error code per thread where the platform has no such value.
 */
#include "shell/last_error.h"

namespace pelmora {
namespace {
thread_local uint32_t lastErrorCode = 0;
}  // namespace

void SetLastErrorCode(uint32_t code) {
  lastErrorCode = code;
}

uint32_t LastErrorCode() {
  return lastErrorCode;
}

}  // namespace pelmora
