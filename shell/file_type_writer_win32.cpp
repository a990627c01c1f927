#include <windows.h>

#include "shell/file_type_writer.h"

namespace pelmora {

// Each entry goes straight to HKEY_CLASSES_ROOT; the shell reads the association from there.
bool FileTypeWriter::WriteEntry(const ClassesRootEntry& entry) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LSTATUS created =
      RegCreateKeyExA(HKEY_CLASSES_ROOT, entry.subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, &disposition);
  if (created != ERROR_SUCCESS) {
    return false;
  }
  const char* text = entry.text.c_str();
  const LSTATUS written =
      RegSetValueExA(key, entry.valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(lstrlenA(text) + 1));
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

bool FileTypeWriter::CommitEntries() {
  return true;
}

}  // namespace pelmora
