#pragma once

#include <cstdint>
#include <string_view>

namespace pelmora {

// atol/atoi as the C run-time reads them: leading white space, an optional sign, decimal digits
// up to the first non-digit; 0 without digits; saturated at the 32-bit limits instead of
// overflowing. Never reads past the view.
int32_t ParseCLong(std::string_view text);

}  // namespace pelmora
