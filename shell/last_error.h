#pragma once

#include <cstdint>

namespace pelmora {

// E_INVALIDARG: the code an operation leaves behind when it refuses its arguments.
inline constexpr uint32_t kErrorInvalidArgument = 0x80070057u;

// The calling thread's last-error value: the system's own on Windows, a thread-local stand-in
// elsewhere, so that callers read failures the same way on every platform.
void SetLastErrorCode(uint32_t code);
uint32_t LastErrorCode();

}  // namespace pelmora
