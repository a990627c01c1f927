#include "cli/default_encoding.h"

namespace pelmora {

std::string_view EncodingWithoutOption() {
  return {};
}

}  // namespace pelmora
