#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace pelmora::win {

// Edit > Go To...: asks for a record number, a time or a date and time (template IDD_GOTO).
// `previous` fills the box, selected, so that the last target is one Enter away. Nothing when the
// user cancels; the text as typed (in the user's code page) otherwise. OK asks `check` first: a
// reason it gives is shown in the dialog, which stays open.
using GoToCheck = std::function<std::string(const std::string& text)>;
std::optional<std::string> AskForGoToTarget(HWND owner, const std::string& previous,
                                            GoToCheck check);

}  // namespace pelmora::win
