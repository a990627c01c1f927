#pragma once

#include <string>
#include <vector>

namespace pelmora {

// One value written below the classes root: the value valueName ("" for the key's default value)
// of the key subKey, whose parts are separated by backslashes.
struct ClassesRootEntry {
  std::string subKey;
  std::string valueName;
  std::string text;
};

// The classes root that file-type registration writes to, in the platform's own terms.
//
// Windows form (file_type_writer_win32.cpp):
//   WriteEntry: RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey, 0, NULL, REG_OPTION_NON_VOLATILE,
//     KEY_SET_VALUE, NULL, &key, &disposition) (creates the key and every missing key above it);
//     when that succeeds, RegSetValueExW(key, valueName, 0, REG_SZ, text up to its first NUL and
//     a terminating NUL, all UTF-16 converted from UTF-8; so empty text is a one-character value);
//     RegCloseKey when a key was
//     opened; true only when both calls succeeded.
//   CommitEntries: nothing left to do, return true.
//   With the fields RegisterLogFileType fills in, the entries arrive in this order:
//     1 ".pmlog"                                   = "PelmoraLog.Document"
//     2 ".pmlog\shell\open\command"                = "<exe>" "%1"
//     3 ".pmlog\DefaultIcon"                       = <exe>,0
//     4 "PelmoraLog.Document"                      = "" (the empty description)
//     5 "PelmoraLog.Document\DefaultIcon"          = <exe>,0
//     6 "PelmoraLog.Document\shell\open\command"   = "<exe>" "%1"
//   The open command quotes the program path as well as %1 (see OpenCommandFor): an unquoted
//   path with blanks would let Windows start C:\Program.exe instead.
//
// POSIX form (file_type_writer_posix.cpp): WriteEntry only gathers; CommitEntries turns the
// gathered association into the freedesktop.org files (shared-mime-info package, desktop entry,
// icon, default application), see freedesktop_registration.h.
class FileTypeWriter {
 public:
  // Records the entry and writes it (at once on Windows). True when the write succeeded.
  bool SetString(const std::string& subKey, const std::string& valueName, const std::string& text);

  // Makes every entry written so far take effect. Silent on failure; true when all went well.
  bool Commit();

  // Every entry in the order it was written, kept so that the steps can be checked.
  const std::vector<ClassesRootEntry>& Entries() const { return entries_; }

 private:
  bool WriteEntry(const ClassesRootEntry& entry);  // platform form
  bool CommitEntries();                            // platform form

  std::vector<ClassesRootEntry> entries_;
};

}  // namespace pelmora
