#include "logmodel/log_file_problem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pelmora {

std::string LogFileProblem(const char* path) {
  struct stat status {};
  if (stat(path, &status) != 0) {
    return std::strerror(errno);
  }
  if ((status.st_mode & S_IFMT) == S_IFDIR) {
    return std::strerror(EISDIR);
  }
  // A FIFO or a device could block the open or never end; only plain files are logs.
  if ((status.st_mode & S_IFMT) != S_IFREG) {
    return "not a regular file";
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return std::strerror(errno);
  }
  std::fclose(file);
  return {};
}

}  // namespace pelmora
