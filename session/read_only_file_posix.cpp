#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "session/read_only_file.h"

namespace pelmora {

bool IsReadOnlyFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return true;
  }
  // Writable by someone else only (and we are no administrator who may write anyway).
  return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

}  // namespace pelmora
