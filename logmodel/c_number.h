#pragma once

#include <cstdint>
#include <string_view>

namespace pelmora {

// atol/atoi as the C run-time reads them: leading white space, an optional sign, decimal digits
// up to the first non-digit; 0 without digits; saturated at the 32-bit limits instead of
// overflowing. Never reads past the view.
int32_t ParseCLong(std::string_view text);

// True when ParseCLong reads all of `text` as it stands: white space, an optional sign, at least
// one digit, nothing after the digits but white space, and within the 32-bit range. "1 35",
// "135abc", "", "-" and "9999999999" are not: ParseCLong reads 1, 135, 0, 0 and 2147483647.
bool IsWholeCNumber(std::string_view text);

}  // namespace pelmora
