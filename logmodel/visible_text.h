#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// How text from the log is made safe for a person to read (the list's cells and the Copy text):
// a record stays one line and nothing in it reaches a terminal or the bidirectional layout as a
// command. Tab stays. CSV and JSON Lines keep the exact text and never go through this.
enum class ControlForm {
  // The output is UTF-8: a C0 control character is its symbol from U+2400 on (CR LF is "␍␊"), DEL
  // is "␡", and the C1 controls (U+0080-U+009F) and the bidi overrides, embeddings and isolates
  // (U+202A-U+202E, U+2066-U+2069) are U+FFFD.
  kUtf8Pictures,
  // UTF-8 text in a locale whose character set is not (the C locale): a C0 control is "^" and the
  // letter after it (CR is "^M", ESC "^["), DEL is "^?", and the C1 and bidi controls are "?".
  kCaretUtf8Text,
  // Text in a code page (a Windows ANSI code page): C0 and DEL as carets; every byte from 0x80 is a
  // character of the code page and stays, as no code page but UTF-8 has the C1 or bidi controls.
  kCaretCodePage,
};

// The form for the current C locale and the platform's log encoding.
ControlForm ControlFormForLocale();
// The form for text that is UTF-8 whatever the log's encoding (decoded for a window): pictures
// in a UTF-8 locale, carets in any other.
ControlForm ControlFormForUtf8Text();

// The most bytes the visible form of one input byte takes.
inline constexpr std::size_t kMaxVisibleGrowth = 3;

// Writes the visible form of `text` at `at`, which has room for kMaxVisibleGrowth bytes per byte
// of `text`; returns the end. Text without anything to change is copied as it is.
char* PutVisibleText(char* at, std::string_view text, ControlForm form);
// False when `text` has nothing to change, so that a caller may copy it as it is; true also for
// text whose only control character is a tab.
bool TextMayNeedChange(std::string_view text, ControlForm form);
void AppendVisibleText(std::string& out, std::string_view text, ControlForm form);

}  // namespace pelmora
