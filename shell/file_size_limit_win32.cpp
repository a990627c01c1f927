/*
 * Does nothing, since a write on Windows fails by itself.
 */
#include "shell/file_size_limit.h"

namespace pelmora {

void LetFileSizeLimitFailWrites() {}

}  // namespace pelmora
