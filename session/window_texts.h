#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// Texts and timings of the main window that no command's answer carries, the same in every
// front end.

// A file name or path as a menu item shows it: a single '&' would mark the next letter as the
// item's mnemonic and vanish, so each one is doubled.
std::string LiteralMenuText(std::string_view text);

// The commands that may run long enough to show a progress window with Cancel.
enum class LongCommand { kFlag, kGoTo, kExport, kCopy, kUnflag, kKeep, kCountValues };

// What the progress window says while `command` runs.
std::string_view ProgressLabel(LongCommand command);

// How long a command over `items` runs before its progress window appears (`usual`, which tests
// may change): a short one shows none. A copy of so many rows that it surely takes long shows it
// at once.
inline constexpr std::chrono::milliseconds kProgressDelay{500};
std::chrono::milliseconds ProgressDelay(LongCommand command, uint64_t items,
                                        std::chrono::milliseconds usual = kProgressDelay);

// Why the copy text did not reach the clipboard.
enum class ClipboardFailure { kNone, kCannotOpen, kCannotEmpty, kNoMemory };

// The message for it; empty for kNone.
std::string_view ClipboardFailureText(ClipboardFailure failure);

}  // namespace pelmora
