#include <windows.h>

#include "logmodel/wide_text.h"
#include "shell/file_type_writer.h"

namespace pelmora {

// Each entry goes straight to HKEY_CLASSES_ROOT; the shell reads the association from there.
bool FileTypeWriter::WriteEntry(const ClassesRootEntry& entry) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LSTATUS created =
      RegCreateKeyExW(HKEY_CLASSES_ROOT, WideFromUtf8(entry.subKey).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, &disposition);
  if (created != ERROR_SUCCESS) {
    return false;
  }
  // The text as a C string: up to its first NUL, then the terminator.
  const std::wstring text = WideFromUtf8(entry.text.substr(0, entry.text.find('\0')));
  const LSTATUS written = RegSetValueExW(key, WideFromUtf8(entry.valueName).c_str(), 0, REG_SZ,
                                         reinterpret_cast<const BYTE*>(text.c_str()),
                                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

bool FileTypeWriter::CommitEntries() {
  return true;
}

}  // namespace pelmora
