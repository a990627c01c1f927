#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace pelmora::win {

// Edit > Note...: one line of the user's own words on a record (template IDD_NOTE), `title`
// naming the record and `note` filling the box, selected, at most `mostUnits` UTF-16 units long.
// Nothing when the user cancels; the
// text as UTF-8 otherwise (empty takes the note away).
std::optional<std::string> AskForNote(HWND owner, const std::string& title, const std::string& note,
                                      std::size_t mostUnits);

}  // namespace pelmora::win
