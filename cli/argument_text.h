#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// A TEXT from the command line as UTF-8, for a log whose encoding was chosen (MakeFlagQuery then
// takes it into that encoding). A Linux argument is bytes in the locale's character set; under
// the C locale they are taken as UTF-8, which is what terminals send today. On Windows the
// arguments are UTF-8 already. Nothing when the text is no text of that character set.
// One source file per platform.
std::optional<std::string> Utf8FromArgumentText(std::string_view text);

}  // namespace pelmora
