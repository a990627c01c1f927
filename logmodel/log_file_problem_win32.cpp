#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "logmodel/log_file_problem.h"
#include "logmodel/wide_text.h"

namespace pelmora {

// The C library's wide forms: the narrow stat and fopen read the name in the ANSI code page, and
// the reasons must stay worded as on Linux ("No such file or directory", "Permission denied").
std::string LogFileProblem(const char* path) {
  const std::wstring name = WideFromUtf8(path == nullptr ? "" : path);
  struct _stat64 status {};
  if (_wstat64(name.c_str(), &status) != 0) {
    return std::strerror(errno);
  }
  if ((status.st_mode & _S_IFMT) == _S_IFDIR) {
    return std::strerror(EISDIR);
  }
  // A device could block the open or never end; only plain files are logs.
  if ((status.st_mode & _S_IFMT) != _S_IFREG) {
    return "not a regular file";
  }
  std::FILE* file = _wfopen(name.c_str(), L"rb");
  if (file == nullptr) {
    return std::strerror(errno);
  }
  std::fclose(file);
  return {};
}

}  // namespace pelmora
