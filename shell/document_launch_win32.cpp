/*
 * Hands a local file to the Windows shell's "open" verb and turns a ShellExecuteW result of 32 or
 * less into a sentence for the user.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "logmodel/wide_text.h"
#include "shell/document_launch.h"

namespace pelmora {
namespace {

// Several codes share one sentence; a code not listed here, such as another value up to 32, is
// reported with its number.
std::string ReasonOfShellExecute(INT_PTR code) {
  switch (code) {
    case 0:
    case SE_ERR_OOM:
      return "The system is out of memory or resources.";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "The file was not found.";
    case SE_ERR_ACCESSDENIED:
      return "Access was denied.";
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
      return "No program is associated with this kind of file (no web browser is set up).";
    case SE_ERR_DDEBUSY:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDETIMEOUT:
      return "The program that should open it did not answer.";
    default:
      return "ShellExecute failed with code " + std::to_string(code) + ".";
  }
}

}  // namespace

DocumentLaunch OpenWithDesktop(const std::string& path) {
  // ShellExecute reports success as a value above 32.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", WideFromUtf8(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) {
    return {true, {}};
  }
  // Here the result is at most 32, so it is one of the codes above or falls to their default.
  return {false, ReasonOfShellExecute(result)};
}

}  // namespace pelmora
