#pragma once

#include <string>

namespace pelmora {

// True when the file at `path` is marked read-only: no write permission for us on POSIX, the
// read-only attribute on Windows. An export replaces such a file only when asked to
// (ReadOnlyTarget::kReplace), so the dialog asks first. False when the file cannot be looked at.
bool IsReadOnlyFile(const std::string& path);

}  // namespace pelmora
