#pragma once

#include <string>

namespace pelmora {

// The extension (without its dot) and the document class that log files are registered under.
inline constexpr char kLogFileExtension[] = "pmlog";
inline constexpr char kLogDocumentClass[] = "PelmoraLog.Document";
// The document class's friendly name, which Explorer shows as the files' type.
inline constexpr char kLogDocumentDescription[] = "Pelmora Log File";

// Associates *.pmlog with the running executable (called on every start, before any window).
// Silent on failure: the program starts all the same. Does nothing when the executable's path
// cannot be found, since an association naming no program would only break opening log files.
void RegisterLogFileType();

// The same for a given executable path (what RegisterLogFileType does with its own path).
void RegisterLogFileTypeFor(const std::string& executable);

// Full path of the running executable, empty when it cannot be found.
// Windows form: GetModuleFileNameW(NULL, buffer, 520) as UTF-8; empty when that fails or the path fills
// the whole buffer (it may have been cut short).
std::string RunningExecutablePath();

}  // namespace pelmora
