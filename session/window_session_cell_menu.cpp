// The context menu of a list cell: the session decides what it offers and runs the step chosen,
// so both front ends only show the menu and hand back the item.

#include "logmodel/flag_query.h"
#include "session/window_session.h"

namespace pelmora {

const CellMenu& WindowSession::ContextMenu(int64_t row, int column) {
  cellMenu_ = busy_ ? CellMenu() : CellMenu::For(session_, row, column);
  cellMenuRow_.reset();
  if (!cellMenu_.Empty()) {
    cellMenuRow_ = static_cast<uint32_t>(row);
  }
  return cellMenu_;
}

const CellMenu& WindowSession::ContextMenuForFocus() {
  return ContextMenu(session_.Selection().FocusRow(), -1);
}

WindowUpdate WindowSession::ContextMenuChosen(std::size_t item, const SearchProgress& progress) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  // A menu is chosen from once: a stale index never runs a later menu's step.
  const std::optional<FlagStep> step = cellMenu_.StepOf(item);
  const bool note = cellMenu_.IsNote(item);
  cellMenu_ = CellMenu();
  if (note && cellMenuRow_) {
    return AskNoteForRow(*cellMenuRow_);
  }
  if (!step) {
    return {};
  }
  return ShapeFlags(step->operation, step->field, step->text, progress);
}

}  // namespace pelmora
