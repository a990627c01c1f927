/*
 * Builds View > Encoding from the session's item list and keeps its radio mark and Auto label in
 * step with the session's updates. The code treats the submenu's commands as one id range. It
 * starts at kEncodingAuto and adds one id for each encoding choice. That range serves both as the
 * radio group and as the test for its commands.
 */
#include "winviewer/encoding_menu.h"

#include <string>
#include <vector>

#include "logmodel/wide_text.h"
#include "session/encoding_menu.h"

namespace pelmora::win {
namespace {

// Last id of the range: with 3 choices the range holds 4 ids, kEncodingAuto through kEncodingAuto
// + 3.
int LastEncodingCommand() {
  return command::kEncodingAuto + static_cast<int>(EncodingChoices().size());
}

}  // namespace

HMENU AppendEncodingMenu(HMENU view) {
  if (view == nullptr) {
    return nullptr;
  }
  const HMENU encodings = CreatePopupMenu();
  if (encodings == nullptr) {
    return nullptr;
  }
  for (const EncodingMenuItem& item : EncodingMenuItems()) {
    const std::wstring label = WideFromUtf8(item.label);
    AppendMenuW(encodings, MF_STRING, static_cast<UINT_PTR>(item.id), label.c_str());
  }
  // Auto carries the mark at first, before the session has answered anything.
  CheckMenuRadioItem(encodings, command::kEncodingAuto, LastEncodingCommand(),
                     command::kEncodingAuto, MF_BYCOMMAND);
  const std::wstring title = WideFromUtf8(kEncodingMenuTitle);
  AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
  // The menu bar owns the submenu from here on and destroys it with itself.
  if (!AppendMenuW(view, MF_POPUP, reinterpret_cast<UINT_PTR>(encodings), title.c_str())) {
    // Not attached, so it is still ours to destroy; nullptr then tells the caller there is no
    // submenu.
    DestroyMenu(encodings);
    return nullptr;
  }
  return encodings;
}

void ShowEncodingChoice(HMENU encodings, const WindowUpdate& update) {
  if (encodings == nullptr) {
    return;
  }
  // Each part of the update is optional and is applied only when present; an absent part leaves
  // the menu as it was.
  if (update.automaticEncodingLabel) {
    const std::wstring label = WideFromUtf8(*update.automaticEncodingLabel);
    ModifyMenuW(encodings, command::kEncodingAuto, MF_BYCOMMAND | MF_STRING, command::kEncodingAuto,
                label.c_str());
  }
  if (update.encodingChecked) {
    CheckMenuRadioItem(encodings, command::kEncodingAuto, LastEncodingCommand(),
                       *update.encodingChecked, MF_BYCOMMAND);
  }
}

bool IsEncodingCommand(int id) {
  return id >= command::kEncodingAuto && id <= LastEncodingCommand();
}

}  // namespace pelmora::win
