/*
 * Answers, through fstat and stat, which file a descriptor or a path stands for and how long an
 * open file is; one helper turns either result into an identity.
 */
#include <sys/stat.h>

#include "logmodel/file_identity.h"

namespace pelmora {

namespace {

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<OpenFileStatus> StatusOfOpenFile(intptr_t handle) {
  struct stat status {};
  // A negative size from fstat is treated like a failed call, so the cast to uint64_t below never
  // wraps.
  if (handle < 0 || ::fstat(static_cast<int>(handle), &status) != 0 || status.st_size < 0) {
    return std::nullopt;
  }
  return OpenFileStatus{IdentityOf(status), static_cast<uint64_t>(status.st_size)};
}

std::optional<FileIdentity> IdentityOfPath(const char* path) {
  struct stat status {};
  if (path == nullptr || ::stat(path, &status) != 0) {
    return std::nullopt;
  }
  return IdentityOf(status);
}

}  // namespace pelmora
