// The record list's context menu: WM_CONTEXTMENU from a right-click on a cell, or from the
// keyboard (Shift+F10, the Menu key) with lParam -1, when it opens at the focused row. The
// session describes the menu and runs the item chosen.

#include <windows.h>
#include <windowsx.h>

#include <memory>
#include <string>
#include <type_traits>

#include "logmodel/wide_text.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/progress_window.h"
#include "winviewer/record_list_window.h"

namespace pelmora::win {
namespace {

// Menu item ids are the item's index plus one: TrackPopupMenu answers 0 for no choice.
constexpr UINT kFirstItemId = 1;

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

MenuHandle MenuOf(const CellMenu& description) {
  MenuHandle menu(CreatePopupMenu());
  if (!menu) {
    return menu;
  }
  const auto& items = description.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].separatorBefore) {
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    }
    const std::wstring label = WideFromUtf8(items[i].label);
    AppendMenuW(menu.get(), MF_STRING | (items[i].enabled ? MF_ENABLED : MF_GRAYED),
                kFirstItemId + i, label.c_str());
  }
  return menu;
}

// Where the keyboard's menu opens, in the list's client coordinates: below the start of the
// focused row when it is in view, else at the top of the rows.
POINT FocusedRowPoint(const RecordListWindow& list) {
  const int64_t focus = list.Selection().FocusRow();
  const int64_t top = list.TopRow();
  POINT point{list.RowHeight(), list.HeaderHeight()};
  if (focus >= top && focus < top + list.FullyVisibleRowCount()) {
    point.y = list.HeaderHeight() + static_cast<int>(focus - top + 1) * list.RowHeight();
  }
  return point;
}

UINT TrackMenu(HMENU menu, POINT screen, HWND owner) {
  return static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       screen.x, screen.y, owner, nullptr));
}

}  // namespace

bool CPelmoraLogDlg::OnContextMenu(HWND from, LPARAM lParam) {
  const RecordListWindow* list = List();
  if (list == nullptr || from != list->Handle() || windowSession_.Busy()) {
    return false;
  }
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const CellMenu* description = nullptr;
  if (lParam == -1) {
    description = &windowSession_.ContextMenuForFocus();
    screen = FocusedRowPoint(*list);
    ClientToScreen(list->Handle(), &screen);
  } else {
    POINT client = screen;
    ScreenToClient(list->Handle(), &client);
    description = &windowSession_.ContextMenu(list->RowAt(client.y), list->ColumnAt(client.x));
  }
  if (description->Empty()) {
    return true;
  }
  const MenuHandle menu = MenuOf(*description);
  if (!menu) {
    return true;
  }
  const UINT chosen =
      menuTracker_ ? menuTracker_(menu.get(), screen) : TrackMenu(menu.get(), screen, window_);
  if (chosen < kFirstItemId) {
    return true;
  }
  WindowUpdate update;
  {
    ProgressWindow progress(window_, LongCommand::kFlag, Session().Logs().RecordCount(),
                            progressDelayMs_);
    update = windowSession_.ContextMenuChosen(
        chosen - kFirstItemId, [&progress](uint64_t records) { return progress.Update(records); });
  }
  ApplyUpdate(update);
  return true;
}

}  // namespace pelmora::win
