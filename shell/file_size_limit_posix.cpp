/*
 * Ignores SIGXFSZ so that a write past the limit returns EFBIG instead.
 */
#include <csignal>

#include "shell/file_size_limit.h"

namespace pelmora {

void LetFileSizeLimitFailWrites() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace pelmora
